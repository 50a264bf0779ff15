/*
 * Checks the minisign verifier against key pairs and signatures made by the real minisign tool,
 * and checks the BLAKE2b hashers against the b2sum tool. A suite-wide setup builds two key pairs,
 * one 200 000-byte package and four signatures once, in a folder kept until the suite ends. Each
 * refusal runs parse_public_key, then parse_signature, then a verify call, so the case shows which
 * step reports which kind. Helpers split and rejoin text at newlines to damage one line or its
 * algorithm tag. The hasher tests cut one message at many piece sizes and compare hex digests with
 * the tool's output.
 */
#include "platform/minisign/background_hasher.hpp"
#include "platform/minisign/base64.hpp"
#include "platform/minisign/public_key.hpp"
#include "platform/minisign/signature.hpp"
#include "platform/minisign/verify.hpp"
#include "support/minisign_tool.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace zelvo::minisign {
namespace {

using Kind = MinisignError::Kind;

// Non-ASCII UTF-8, so a trusted comment must come through byte for byte rather than being treated
// as single-byte text.
constexpr std::string_view unicode_comment =
    "Z\xc3\xa9lvo 1.2.2 \xe2\x80\x94 \xe8\xa9\xa6\xe9\xa8\x93 "
    "\xf0\x9f\x9a\x80";

// Key pairs and signatures made once with the real minisign tool.
class MinisignInterop : public testing::Test {
protected:
    // Runs once before the first test. Both key pairs are made and read before any signing. Every
    // signature is made over the same package file.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::TemporaryFolder>();
        const auto own = test::make_key_pair(dir_->path(), "own");
        const auto other = test::make_key_pair(dir_->path(), "other");
        own_key_ = test::read_file(own.public_key);
        other_key_ = test::read_file(other.public_key);
        // The byte pattern i * 7 + i / 251, truncated to char, repeats neither every 256 bytes nor
        // on any short period. A changed byte at any offset therefore alters the hashed message.
        // For example, i = 251 gives 1758, stored as 222.
        package_.resize(200'000);
        for (std::size_t i = 0; i < package_.size(); ++i) {
            package_[i] = static_cast<char>(i * 7 + i / 251);
        }
        const auto file = dir_->path() / "package.msi";
        test::write_file(file, package_);
        // Three signatures use the own key and one uses the other key: a pre-hashed one with an
        // ASCII comment, a legacy one and a pre-hashed one with the Unicode comment, plus a
        // pre-hashed one by the other key.
        prehashed_ = test::sign_file(own.secret_key, file, "timestamp:1 file:package.msi",
                                     test::SignatureMode::prehashed);
        legacy_ = test::sign_file(own.secret_key, file, std::string(unicode_comment),
                                  test::SignatureMode::legacy);
        prehashed_unicode_ = test::sign_file(own.secret_key, file, std::string(unicode_comment),
                                             test::SignatureMode::prehashed);
        other_ = test::sign_file(other.secret_key, file, "by the other key",
                                 test::SignatureMode::prehashed);
    }
    // Destroying the folder at suite end; the signatures stay in memory as strings.
    static void TearDownTestSuite() { dir_.reset(); }

    // Returns the error of the first step that fails, so a bad key text is reported before a bad
    // signature, and a bad signature before verification. Refusal cases rely on this order.
    static std::expected<void, MinisignError>
    check(std::string_view key_text, std::string_view signature_text, std::string_view package) {
        const auto key = parse_public_key(key_text);
        if (!key) {
            return std::unexpected(key.error());
        }
        const auto signature = parse_signature(signature_text);
        if (!signature) {
            return std::unexpected(signature.error());
        }
        return verify_signature(*key, *signature, test::to_bytes(package));
    }

    // Static inline so that every test in the suite shares what SetUpTestSuite made once.
    static inline std::unique_ptr<test::TemporaryFolder> dir_;
    static inline std::string own_key_, other_key_, package_;
    static inline std::string prehashed_, legacy_, prehashed_unicode_, other_;
};

// Splits at each '\n' and drops the newline. A trailing newline adds no empty last element:
// "a\nb\n" gives {"a", "b"}, while an empty line in the middle stays as "".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Puts `ending` after every line, the last one included, so lines_of followed by join_lines with
// "\n" gives back newline-ended text unchanged.
std::string join_lines(const std::vector<std::string>& lines, std::string_view ending) {
    std::string text;
    for (const auto& line : lines) {
        text += line + std::string(ending);
    }
    return text;
}

// Rewrites the two-letter algorithm tag at the start of the Base64 line `index`.
std::string with_tag(const std::string& text, std::size_t index, std::string_view tag) {
    auto lines = lines_of(text);
    // Dereferences without a check, because the line is valid Base64 from the tool. The tag is the
    // first two decoded bytes, ahead of the key ID and key or signature bytes.
    auto bytes = *decode_base64(lines[index]);
    bytes[0] = static_cast<std::uint8_t>(tag[0]);
    bytes[1] = static_cast<std::uint8_t>(tag[1]);
    lines[index] = test::base64_encode(std::string(bytes.begin(), bytes.end()));
    return join_lines(lines, "\n");
}

TEST_F(MinisignInterop, VerifiesWhatTheToolSigned) {
    // Covers the pre-hashed and legacy forms and a multibyte trusted comment, all checked against
    // the same key.
    for (const auto* signature : {&prehashed_, &legacy_, &prehashed_unicode_}) {
        const auto result = check(own_key_, *signature, package_);
        EXPECT_TRUE(result.has_value()) << describe_minisign_error(result.error()) << *signature;
    }
}

TEST_F(MinisignInterop, ReadsTheTrustedCommentAsSigned) {
    EXPECT_EQ(parse_signature(prehashed_unicode_)->trusted_comment, unicode_comment);
    EXPECT_EQ(parse_signature(legacy_)->trusted_comment, unicode_comment);
}

TEST_F(MinisignInterop, AcceptsCarriageReturnLineEnds) {
    for (const auto* signature : {&prehashed_unicode_, &legacy_}) {
        // Both the key and the signature get "\r\n" endings, so each parser must drop the '\r'
        // before decoding a line.
        const auto result = check(join_lines(lines_of(own_key_), "\r\n"),
                                  join_lines(lines_of(*signature), "\r\n"), package_);
        EXPECT_TRUE(result.has_value()) << describe_minisign_error(result.error());
    }
}

TEST_F(MinisignInterop, AcceptsEitherCaseOfTheKeyTagsSecondLetter) {
    // "Ed" is the legacy tag and "ED" the pre-hashed one; both are valid on a key line. The other
    // spellings must be refused as an unsupported algorithm, not as bad encoding.
    for (const std::string_view tag : {"Ed", "ED"}) {
        const auto result = check(with_tag(own_key_, 1, tag), prehashed_, package_);
        EXPECT_TRUE(result.has_value()) << tag;
    }
    for (const std::string_view tag : {"ed", "eD", "EE", "Ee"}) {
        const auto key = parse_public_key(with_tag(own_key_, 1, tag));
        ASSERT_FALSE(key.has_value()) << tag;
        EXPECT_EQ(key.error().kind, Kind::unsupported_algorithm) << tag;
    }
}

struct RefusalCase {
    std::string_view name;
    std::string key;
    std::string signature;
    std::string package;
    Kind expected;
};

// Flips the lowest bit of one byte, so the length stays the same and only the content differs; 'a'
// (0x61), for example, becomes '`' (0x60).
std::string changed_byte(std::string text, std::size_t offset) {
    text[offset] = static_cast<char>(text[offset] ^ 0x01);
    return text;
}

std::string replace_line(const std::string& text, std::size_t index, std::string line) {
    auto lines = lines_of(text);
    lines[index] = std::move(line);
    return join_lines(lines, "\n");
}

// Every case must fail with exactly the listed kind. A key ID mismatch wins even when the package
// was also changed, so the key ID is compared before any signature check. Damage to the text fails
// as invalid_encoding before any verification.
TEST_F(MinisignInterop, RefusesWithTheVerifierKind) {
    const auto& key = own_key_;
    const auto& package = package_;
    const auto& prehashed = prehashed_;
    const auto signature_lines = lines_of(prehashed);
    // A global signature cut to 84 Base64 characters decodes to 63 bytes, one short of an Ed25519
    // signature. The relabelled legacy signature parses, but checking it over the package's digest
    // fails.
    const std::vector<RefusalCase> cases = {
        {"changed byte, pre-hashed", key, prehashed, changed_byte(package, 100'000),
         Kind::verification_failed},
        {"changed byte, legacy", key, legacy_, changed_byte(package, 0), Kind::verification_failed},
        {"one byte more", key, prehashed, package + "x", Kind::verification_failed},
        {"another key", key, other_, package, Kind::key_id_mismatch},
        {"another key, changed byte", key, other_, changed_byte(package, 5), Kind::key_id_mismatch},
        {"key of another pair", other_key_, prehashed, package, Kind::key_id_mismatch},
        {"trusted comment changed", key,
         replace_line(prehashed, 2, "trusted comment: timestamp:2 file:package.msi"), package,
         Kind::verification_failed},
        {"legacy signature relabelled pre-hashed", key, with_tag(legacy_, 1, "ED"), package,
         Kind::verification_failed},
        {"unknown signature algorithm", key, with_tag(prehashed, 1, "Ex"), package,
         Kind::unsupported_algorithm},
        {"signature without global signature", key,
         join_lines({signature_lines.begin(), signature_lines.begin() + 3}, "\n"), package,
         Kind::invalid_encoding},
        {"signature cut in its signature line", key, prehashed.substr(0, 90), package,
         Kind::invalid_encoding},
        {"signature cut after its comment", key, signature_lines[0] + "\n", package,
         Kind::invalid_encoding},
        {"global signature shortened", key,
         replace_line(prehashed, 3, signature_lines[3].substr(0, 84)), package,
         Kind::invalid_encoding},
        {"third line without its prefix", key,
         replace_line(prehashed, 2, "trusted comment timestamp:1"), package,
         Kind::invalid_encoding},
        {"signature line not Base64", key, replace_line(prehashed, 1, signature_lines[1] + " "),
         package, Kind::invalid_encoding},
        {"empty signature", key, "", package, Kind::invalid_encoding},
        {"key without key line", lines_of(key)[0] + "\n", prehashed, package,
         Kind::invalid_encoding},
        {"key line shortened", replace_line(key, 1, "RWSzjVGvLJc5yw=="), prehashed, package,
         Kind::invalid_encoding},
    };
    // ASSERT stops at the first case that wrongly succeeds, because result.error() would not be
    // valid for it.
    for (const auto& c : cases) {
        const auto result = check(c.key, c.signature, c.package);
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().kind, c.expected) << c.name;
    }
}

// Feeds `message` to the hasher in pieces of `piece_size` bytes.
template <typename Hasher>
void update_in_pieces(Hasher& hasher, std::string_view message, std::size_t piece_size) {
    // The last piece is cut to what remains. For 10 bytes in pieces of 4, the pieces are 4, 4 and
    // 2.
    const auto bytes = test::to_bytes(message);
    for (std::size_t start = 0; start < bytes.size(); start += piece_size) {
        // Each piece is a subspan of the one byte vector, so every piece comes from the same
        // buffer in order.
        hasher.update(std::span(bytes).subspan(start, std::min(piece_size, bytes.size() - start)));
    }
}

MessageDigest digest_in_pieces(std::string_view message, std::size_t piece_size) {
    MessageHasher hasher;
    update_in_pieces(hasher, message, piece_size);
    return hasher.digest();
}

// Lower-case hex, two characters per byte and zero-padded, the way b2sum prints a digest.
std::string hex_of(const MessageDigest& digest) {
    std::string hex;
    for (const auto byte : digest) {
        hex += fmt::format("{:02x}", byte);
    }
    return hex;
}

// Writes the tool's output next to the file and keeps only the digest's hex characters, dropping
// the file name that follows them. On a nonzero exit status it returns text that can never equal a
// hex digest.
std::string b2sum_of(const std::filesystem::path& file) {
    const auto output = file.string() + ".b2sum";
    if (test::run_tool({"b2sum", file.string()}, output) != 0) {
        return "b2sum failed";
    }
    return test::read_file(output).substr(0, 2 * std::tuple_size_v<MessageDigest>);
}

// The digest is BLAKE2b-512 as the b2sum tool computes it, however the message is cut, whether
// hashed on the caller's thread or on a thread of its own; a message of several blocks of the
// background hasher is cut at, around and across their edges.
TEST_F(MinisignInterop, HashesAsB2sumDoes) {
    // (21 << 16) + 77 is 1 376 333 bytes: 21 whole 64 KiB units plus a 77-byte tail, so the final
    // piece is partial at every piece size.
    std::string message((21U << 16) + 77, '\0');
    for (std::size_t i = 0; i < message.size(); ++i) {
        message[i] = static_cast<char>((i * 31) ^ (i >> 11));
    }
    const auto file = dir_->path() / "message.bin";
    test::write_file(file, message);
    const std::string expected = b2sum_of(file);
    // 127, 128 and 129 sit around BLAKE2b's 128-byte block, and 65 535 to 65 537 around a 64 KiB
    // edge. The message size sends the whole message in one piece.
    for (const std::size_t piece_size : {1UL, 127UL, 128UL, 129UL, 16384UL, 65'535UL, 65'536UL,
                                         65'537UL, 1UL << 20, message.size()}) {
        EXPECT_EQ(hex_of(digest_in_pieces(message, piece_size)), expected) << piece_size;
        BackgroundHasher background;
        update_in_pieces(background, message, piece_size);
        EXPECT_EQ(hex_of(background.finish()), expected) << piece_size;
    }

    // Overwrites the same file with nothing, so the empty digest is also compared with the tool
    // and not with a fixed string.
    test::write_file(file, "");
    EXPECT_EQ(hex_of(MessageHasher().digest()), b2sum_of(file));
    EXPECT_EQ(hex_of(BackgroundHasher().finish()), b2sum_of(file));
}

// A digest may be taken while more pieces follow; a background hasher may be dropped unfinished.
TEST_F(MinisignInterop, HashesOnAfterADigestAndStopsUnfinished) {
    MessageHasher hasher;
    hasher.update(test::to_bytes(package_.substr(0, 1000)));
    // digest() must not end hashing: the later update continues from the first 1000 bytes. Both
    // results are compared with hashers that cut the message differently.
    const auto partial = hasher.digest();
    hasher.update(test::to_bytes(package_.substr(1000)));
    EXPECT_EQ(partial, digest_in_pieces(package_.substr(0, 1000), 7));
    EXPECT_EQ(hasher.digest(), digest_in_pieces(package_, 4096));

    // Each background hasher is destroyed without finish(), after no bytes, after one byte and
    // after 3 MiB. The test passes only if destruction neither hangs nor crashes.
    for (const std::size_t length : {0UL, 1UL, 3UL << 20}) {
        BackgroundHasher unfinished;
        update_in_pieces(unfinished, std::string(length, 'x'), 16384);
    }
}

// A digest checks a pre-hashed signature with the same checks in the same order as the message.
TEST_F(MinisignInterop, VerifiesAPrehashedSignatureFromTheDigest) {
    const auto key = *parse_public_key(own_key_);
    // The digests are taken in 4096-byte pieces. A changed byte in the package gives a digest that
    // must fail like the changed message does.
    const auto digest = digest_in_pieces(package_, 4096);
    const auto changed_digest = digest_in_pieces(changed_byte(package_, 100'000), 4096);
    const std::vector<std::tuple<std::string_view, std::string, MessageDigest, std::optional<Kind>>>
        cases = {
            {"pre-hashed", prehashed_, digest, std::nullopt},
            {"pre-hashed, unicode comment", prehashed_unicode_, digest, std::nullopt},
            {"changed byte", prehashed_, changed_digest, Kind::verification_failed},
            {"trusted comment changed",
             replace_line(prehashed_, 2, "trusted comment: timestamp:2 file:package.msi"), digest,
             Kind::verification_failed},
            {"another key", other_, digest, Kind::key_id_mismatch},
            {"another key, changed byte", other_, changed_digest, Kind::key_id_mismatch},
            {"unknown algorithm", with_tag(prehashed_, 1, "Ex"), digest,
             Kind::unsupported_algorithm},
            {"legacy", legacy_, digest, Kind::legacy_streaming},
        };
    // A case with no expected kind must verify; any other case must fail with that kind. A legacy
    // signature covers the message itself, so it is refused as legacy_streaming rather than
    // checked.
    for (const auto& [name, signature_text, message_digest, expected] : cases) {
        const auto signature = parse_signature(signature_text);
        ASSERT_TRUE(signature.has_value()) << name;
        const auto result = verify_prehashed_signature(key, *signature, message_digest);
        if (!expected) {
            EXPECT_TRUE(result.has_value()) << name;
            continue;
        }
        ASSERT_FALSE(result.has_value()) << name;
        EXPECT_EQ(result.error().kind, *expected) << name;
    }
}

// Each described text must match exactly. An io error appends its detail after "I/O error: ".
TEST(MinisignErrorText, NamesEachFailure) {
    const std::vector<std::pair<MinisignError, std::string_view>> cases = {
        {{Kind::invalid_encoding, {}}, "Invalid encoding in minisign data"},
        {{Kind::verification_failed, {}}, "The signature verification failed"},
        {{Kind::io, "unexpected end of file"}, "I/O error: unexpected end of file"},
        {{Kind::legacy_refused, {}}, "Unexpected signature algorithm"},
        {{Kind::key_id_mismatch, {}},
         "The signature was created with a different key than the one provided"},
        {{Kind::unsupported_algorithm, {}},
         "This signature algorithm is not supported by this implementation"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(describe_minisign_error(error), text);
    }
    // Only the length of the legacy_streaming text is checked, not its words.
    EXPECT_EQ(describe_minisign_error({Kind::legacy_streaming, {}}).size(), 55U);
}

} // namespace
} // namespace zelvo::minisign
