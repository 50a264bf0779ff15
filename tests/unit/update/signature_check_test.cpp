/*
 * Tests minisign verification of a package, both on the whole byte string and through
 * StreamingSignatureCheck fed in pieces. A suite-wide fixture writes one small package, signs it
 * with the fixture key in pre-hashed and legacy modes and with a second key, and keeps the Base64
 * texts. Tests compare outcomes and error kinds, check that streamed and whole checks agree, and
 * check that Base64 and UTF-8 problems in the key or signature text get their own error kinds.
 */
#include "support/minisign_tool.hpp"
#include "update/download/signature_check.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zelvo::update {
namespace {

const std::filesystem::path fixtures = ZELVO_TEST_FIXTURE_DIR;

// A package signed with the fixture key both ways, plus one signed with the other fixture key.
class SignatureCheck : public testing::Test {
protected:
    // Runs once for the whole suite, so the signing tool runs three times in all and every test
    // reads the same static strings.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::TemporaryFolder>();
        // The explicit length 26 keeps the NUL byte and everything after it; built from the
        // pointer alone, the string would end at the NUL, three bytes in.
        package_ = std::string("MZ\x90\x00 a small setup program", 26);
        const auto file = dir_->path() / "setup.exe";
        test::write_file(file, package_);
        public_key_ = test::read_file(fixtures / "signing.pub.b64");
        prehashed_ = test::base64_encode(test::sign_file(fixtures / "signing.key", file,
                                                         "Zelvo 1.2.2 \xe2\x80\x94 r\xc3\xa9vision",
                                                         test::SignatureMode::prehashed));
        legacy_ = test::base64_encode(
            test::sign_file(fixtures / "signing.key", file, "legacy", test::SignatureMode::legacy));
        other_ = test::base64_encode(test::sign_file(fixtures / "other-signing.key", file, "other",
                                                     test::SignatureMode::prehashed));
    }
    // Deletes the folder after the suite's last test; the signatures are already held as strings.
    static void TearDownTestSuite() { dir_.reset(); }

    // Writes a zero-byte package so the empty case can be signed for real.
    static std::filesystem::path write_empty_package() {
        const auto file = dir_->path() / "empty.exe";
        test::write_file(file, "");
        return file;
    }

    // Verifies the whole package at once; the key defaults to the fixture's public key.
    static std::expected<void, UpdateError> check(std::string_view package,
                                                  std::string_view signature,
                                                  std::string_view key = public_key_) {
        return verify_package_signature(test::to_bytes(package), signature, key);
    }

    static inline std::unique_ptr<test::TemporaryFolder> dir_;
    static inline std::string package_, public_key_, prehashed_, legacy_, other_;
};

// std::get throws bad_variant_access if the payload holds no MinisignError, which fails the test.
MinisignError::Kind minisign_kind(const UpdateError& error) {
    return std::get<MinisignError>(error.payload()).kind;
}

TEST_F(SignatureCheck, AcceptsPrehashedAndLegacySignatures) {
    EXPECT_TRUE(check(package_, prehashed_).has_value());
    EXPECT_TRUE(check(package_, legacy_).has_value());
}

// Checks `package` as it would arrive, in pieces of `piece_size` bytes.
std::expected<void, UpdateError> check_in_pieces(std::string_view package,
                                                 std::string_view signature, std::string_view key,
                                                 std::size_t piece_size) {
    const auto bytes = test::to_bytes(package);
    StreamingSignatureCheck check(signature, key);
    // The last piece is the rest: 26 bytes in pieces of 5 are added as 5, 5, 5, 5, 5 and 1 bytes;
    // an empty package adds nothing.
    for (std::size_t start = 0; start < bytes.size(); start += piece_size) {
        check.add(std::span(bytes).subspan(start, std::min(piece_size, bytes.size() - start)));
    }
    // Handing finish the whole bytes as well as adding them lets this one helper serve both
    // signature modes.
    return check.finish(bytes);
}

TEST_F(SignatureCheck, RefusesWhatDoesNotVerify) {
    struct Case {
        std::string_view name;
        std::string package;
        std::string signature;
        std::string key;
        MinisignError::Kind expected;
    };
    // Changing only the last byte keeps the length, so the failure comes from the content alone.
    std::string changed = package_;
    changed.back() = '!';
    // A signature by the other key reports key_id_mismatch whether or not a byte is also changed.
    const std::vector<Case> cases = {
        {"changed byte", changed, prehashed_, public_key_,
         MinisignError::Kind::verification_failed},
        {"changed byte, legacy", changed, legacy_, public_key_,
         MinisignError::Kind::verification_failed},
        {"empty package", "", prehashed_, public_key_, MinisignError::Kind::verification_failed},
        {"another key", package_, other_, public_key_, MinisignError::Kind::key_id_mismatch},
        {"another key, changed byte", changed, other_, public_key_,
         MinisignError::Kind::key_id_mismatch},
        {"signature that is no minisign file", package_, test::base64_encode("hello\n"),
         public_key_, MinisignError::Kind::invalid_encoding},
        {"key that is no minisign file", package_, prehashed_, test::base64_encode("hello\n"),
         MinisignError::Kind::invalid_encoding},
    };
    for (const auto& c : cases) {
        const auto result = check(c.package, c.signature, c.key);
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().kind(), UpdateErrorKind::signature_invalid) << c.name;
        EXPECT_EQ(minisign_kind(result.error()), c.expected) << c.name;

        // Pieces of 5 bytes must fail with the same kinds as the whole check.
        const auto streamed = check_in_pieces(c.package, c.signature, c.key, 5);
        ASSERT_FALSE(streamed.has_value()) << c.name;
        EXPECT_EQ(streamed.error().kind(), UpdateErrorKind::signature_invalid) << c.name;
        EXPECT_EQ(minisign_kind(streamed.error()), c.expected) << c.name;
    }
}

TEST_F(SignatureCheck, AcceptsBothSignaturesInPieces) {
    // Piece sizes cover single bytes, an uneven split, exactly the 26-byte package, and more than
    // it, which gives one short piece.
    for (const std::size_t piece_size : {1UL, 3UL, 26UL, 1000UL}) {
        EXPECT_TRUE(check_in_pieces(package_, prehashed_, public_key_, piece_size).has_value())
            << piece_size;
        EXPECT_TRUE(check_in_pieces(package_, legacy_, public_key_, piece_size).has_value())
            << piece_size;
    }
    // An empty package is signed for real and streamed with nothing added; finish must still
    // accept it.
    EXPECT_TRUE(check_in_pieces("",
                                test::base64_encode(
                                    test::sign_file(fixtures / "signing.key", write_empty_package(),
                                                    "empty", test::SignatureMode::prehashed)),
                                public_key_, 1)
                    .has_value());
}

// A pre-hashed signature is checked against the pieces as they were added, a legacy one against
// the whole package handed to finish.
TEST_F(SignatureCheck, ChecksAPrehashedSignatureAgainstThePiecesAdded) {
    const auto package = test::to_bytes(package_);
    std::vector<std::uint8_t> changed = package;
    // Bit 0 of byte 3 is flipped only in what add sees, so the loop expects false for the
    // pre-hashed signature and true for the legacy one.
    changed[3] ^= 0x01;
    for (const auto& [signature, verifies] :
         {std::pair{prehashed_, false}, std::pair{legacy_, true}}) {
        StreamingSignatureCheck check(signature, public_key_);
        check.add(changed);
        EXPECT_EQ(check.finish(package).has_value(), verifies);
    }
}

// Whatever is wrong with the texts is reported by finish as the whole check reports it.
TEST_F(SignatureCheck, ReportsUnreadableTextsInPiecesAsWhole) {
    std::string not_base64 = prehashed_;
    // '%' is outside the Base64 alphabet, so the decoding fails at offset 12.
    not_base64[12] = '%';
    // Rows put a bad Base64 text, Base64 of bytes that are not UTF-8, or Base64 of text that is no
    // minisign file into the key, the signature or both.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {not_base64, public_key_},
        {test::base64_encode("\xff"), public_key_},
        {prehashed_, test::base64_encode("\xed\xa0\x80")},
        {prehashed_, "%"},
        {"%", test::base64_encode("\xff")},
        {prehashed_, test::base64_encode("hello\n")},
    };
    for (const auto& [signature, key] : cases) {
        const auto whole = check(package_, signature, key);
        const auto streamed = check_in_pieces(package_, signature, key, 4);
        ASSERT_FALSE(whole.has_value());
        ASSERT_FALSE(streamed.has_value());
        // Kind and full description must both match, so streaming reports the same first problem
        // as the whole check.
        EXPECT_EQ(streamed.error().kind(), whole.error().kind()) << signature;
        EXPECT_EQ(describe_update_error(streamed.error()), describe_update_error(whole.error()))
            << signature;
    }
}

TEST_F(SignatureCheck, RefusesTextThatIsNotBase64) {
    std::string signature = prehashed_;
    signature[12] = '%';
    const auto result = check(package_, signature);
    ASSERT_FALSE(result.has_value());
    ASSERT_EQ(result.error().kind(), UpdateErrorKind::base64_invalid);
    // 37 is the code of '%', and 12 is the offset of the byte just replaced.
    EXPECT_EQ(describe_base64_error(std::get<Base64Error>(result.error().payload())),
              "Invalid symbol 37, offset 12.");

    // A key text wrapped, or ended, with a line break: the first misplaced character counts. A
    // key id with leading zeros makes the key file shorter, so its padding may start earlier.
    const std::string wrapped = public_key_.substr(0, 76) + "\n" + public_key_.substr(76);
    const std::string ended = public_key_ + "\n";
    const std::string padding_misplaced =
        fmt::format("Invalid symbol 61, offset {}.", public_key_.find('='));
    // The wrapped key reports the line break itself, code 10, at offset 76 where it was inserted;
    // the ended key reports the first '=', code 61.
    for (const auto& [key, text] :
         {std::pair{wrapped, std::string("Invalid symbol 10, offset 76.")},
          std::pair{ended, padding_misplaced}}) {
        const auto bad_key = check(package_, prehashed_, key);
        ASSERT_FALSE(bad_key.has_value());
        ASSERT_EQ(bad_key.error().kind(), UpdateErrorKind::base64_invalid);
        EXPECT_EQ(describe_base64_error(std::get<Base64Error>(bad_key.error().payload())), text);
    }
}

// Base64 that decodes to bytes that are not UTF-8 carries the Base64 text as it was given.
TEST_F(SignatureCheck, RefusesBytesThatAreNotText) {
    // Each byte string is Base64-encoded first, so decoding succeeds and the failure comes from
    // the UTF-8 check, for the signature and the key alike.
    for (const std::string_view bytes :
         {"\xff", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "ok \xe2\x82", "\x80"}) {
        const std::string text = test::base64_encode(bytes);
        const auto as_signature = check(package_, text);
        ASSERT_FALSE(as_signature.has_value());
        ASSERT_EQ(as_signature.error().kind(), UpdateErrorKind::signature_not_text);
        EXPECT_EQ(std::get<std::string>(as_signature.error().payload()), text);

        const auto as_key = check(package_, prehashed_, text);
        ASSERT_FALSE(as_key.has_value());
        ASSERT_EQ(as_key.error().kind(), UpdateErrorKind::signature_not_text);
        EXPECT_EQ(std::get<std::string>(as_key.error().payload()), text);
    }
}

// The signature is not Base64 and the key decodes to a byte that is not UTF-8; signature_not_text
// rather than base64_invalid shows the key is read first.
TEST_F(SignatureCheck, ReadsTheKeyBeforeTheSignature) {
    const auto result = check(package_, "%", test::base64_encode("\xff"));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind(), UpdateErrorKind::signature_not_text);
}

} // namespace
} // namespace zelvo::update
