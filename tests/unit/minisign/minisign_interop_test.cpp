/*
 * Checks parse_public_key, parse_signature and verify_signature against keys and signatures made
 * once per suite by the external minisign tool, in both pre-hashed and legacy modes. The fixture
 * shares its files through static members, and check chains key parsing, signature parsing and
 * verification, stopping at the first error. lines_of, join_lines, with_tag, changed_byte and
 * replace_line build altered copies of the tool's text. Each refusal is expected to carry a
 * specific error kind, and each kind has a fixed description text.
 */
#include "platform/minisign/base64.hpp"
#include "platform/minisign/public_key.hpp"
#include "platform/minisign/signature.hpp"
#include "platform/minisign/verify.hpp"
#include "support/minisign_tool.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace zelvo::minisign {
namespace {

using Kind = MinisignError::Kind;

// A trusted comment made of multi-byte UTF-8 sequences, used to show that the comment bytes
// survive signing and parsing unchanged.
constexpr std::string_view unicode_comment =
    "Z\xc3\xa9lvo 1.2.2 \xe2\x80\x94 \xe8\xa9\xa6\xe9\xa8\x93 "
    "\xf0\x9f\x9a\x80";

// Key pairs and signatures made once with the real minisign tool.
class MinisignInterop : public testing::Test {
protected:
    // Runs once for the whole suite, so every test shares the same key pairs and signatures. A
    // second key pair is made so that key-id mismatches can be produced.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::TempDir>();
        const auto own = test::make_key_pair(dir_->path(), "own");
        const auto other = test::make_key_pair(dir_->path(), "other");
        own_key_ = test::read_file(own.public_key);
        other_key_ = test::read_file(other.public_key);
        package_.resize(200'000);
        for (std::size_t i = 0; i < package_.size(); ++i) {
            // Only the low 8 bits are kept. For example, i = 251 gives 1757 + 1 = 1758, which
            // stores 222. The i / 251 term shifts the pattern, so it does not repeat every 256
            // bytes.
            package_[i] = static_cast<char>(i * 7 + i / 251);
        }
        const auto file = dir_->path() / "package.msi";
        test::write_file(file, package_);
        // Four signatures of the same package: pre-hashed with a plain comment, legacy and
        // pre-hashed with the Unicode comment, and one made with the other secret key.
        prehashed_ = test::sign_file(own.secret_key, file, "timestamp:1 file:package.msi",
                                     test::SignatureMode::prehashed);
        legacy_ = test::sign_file(own.secret_key, file, std::string(unicode_comment),
                                  test::SignatureMode::legacy);
        prehashed_unicode_ = test::sign_file(own.secret_key, file, std::string(unicode_comment),
                                             test::SignatureMode::prehashed);
        other_ = test::sign_file(other.secret_key, file, "by the other key",
                                 test::SignatureMode::prehashed);
    }
    // Deletes the scratch folder, and the tool's files with it, after the last test of the suite.
    static void TearDownTestSuite() { dir_.reset(); }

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

    // Static inline members are filled in SetUpTestSuite and read by every test in the fixture.
    static inline std::unique_ptr<test::TempDir> dir_;
    static inline std::string own_key_, other_key_, package_;
    static inline std::string prehashed_, legacy_, prehashed_unicode_, other_;
};

// Splits text at each '\n' without keeping it, so "a\nb\n" gives {"a", "b"}. A '\r' stays at the
// end of its line.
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

// The ending follows every line, including the last, so join_lines(lines_of(t), "\n") rebuilds t
// when t ends in a newline.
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
    // Assumes the line decodes. The first two decoded bytes are the algorithm tag, and the rest of
    // the line keeps its bytes when it is re-encoded.
    auto bytes = *decode_base64(lines[index]);
    bytes[0] = static_cast<std::uint8_t>(tag[0]);
    bytes[1] = static_cast<std::uint8_t>(tag[1]);
    lines[index] = test::base64_encode(std::string(bytes.begin(), bytes.end()));
    return join_lines(lines, "\n");
}

TEST_F(MinisignInterop, VerifiesWhatTheToolSigned) {
    for (const auto* signature : {&prehashed_, &legacy_, &prehashed_unicode_}) {
        const auto result = check(own_key_, *signature, package_);
        // The failure message is only built when the check fails, so result.error() is read only
        // when there is no value.
        EXPECT_TRUE(result.has_value()) << describe_minisign_error(result.error()) << *signature;
    }
}

TEST_F(MinisignInterop, ReadsTheTrustedCommentAsSigned) {
    // The trusted comment must come back byte for byte, for both the pre-hashed and the legacy
    // signature.
    EXPECT_EQ(parse_signature(prehashed_unicode_)->trusted_comment, unicode_comment);
    EXPECT_EQ(parse_signature(legacy_)->trusted_comment, unicode_comment);
}

TEST_F(MinisignInterop, AcceptsCarriageReturnLineEnds) {
    for (const auto* signature : {&prehashed_unicode_, &legacy_}) {
        // Both the key and the signature are rebuilt with "\r\n" after every line.
        const auto result = check(join_lines(lines_of(own_key_), "\r\n"),
                                  join_lines(lines_of(*signature), "\r\n"), package_);
        EXPECT_TRUE(result.has_value()) << describe_minisign_error(result.error());
    }
}

TEST_F(MinisignInterop, AcceptsEitherCaseOfTheKeyTagsSecondLetter) {
    for (const std::string_view tag : {"Ed", "ED"}) {
        const auto result = check(with_tag(own_key_, 1, tag), prehashed_, package_);
        EXPECT_TRUE(result.has_value()) << tag;
    }
    // A lowercase first letter or any other second letter is refused as an unsupported algorithm,
    // not as bad encoding.
    for (const std::string_view tag : {"ed", "eD", "EE", "Ee"}) {
        const auto key = parse_public_key(with_tag(own_key_, 1, tag));
        ASSERT_FALSE(key.has_value()) << tag;
        EXPECT_EQ(key.error().kind, Kind::unsupported_algorithm) << tag;
    }
}

// One altered input set. name labels the failure output, and expected is the error kind the
// verifier must report.
struct RefusalCase {
    std::string_view name;
    std::string key;
    std::string signature;
    std::string package;
    Kind expected;
};

// Flips the lowest bit of one byte, so 'A' (0x41) becomes '@' (0x40). The text is taken by value,
// so the caller's copy stays unchanged.
std::string changed_byte(std::string text, std::size_t offset) {
    text[offset] = static_cast<char>(text[offset] ^ 0x01);
    return text;
}

std::string replace_line(const std::string& text, std::size_t index, std::string line) {
    auto lines = lines_of(text);
    lines[index] = std::move(line);
    return join_lines(lines, "\n");
}

TEST_F(MinisignInterop, RefusesWithTheVerifierKind) {
    const auto& key = own_key_;
    const auto& package = package_;
    const auto& prehashed = prehashed_;
    // The signature lines are, in order: untrusted comment, signature Base64, trusted comment and
    // global signature. The cases below cut or replace them by these indices.
    const auto signature_lines = lines_of(prehashed);
    // A signature from the other key reports key_id_mismatch even when the package is also
    // changed, which shows the key id is compared before the signature is verified. A legacy
    // signature relabelled "ED" parses but fails verification.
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
    // ASSERT stops at the first accepted input, because reading result.error() without an error
    // would be invalid.
    for (const auto& c : cases) {
        const auto result = check(c.key, c.signature, c.package);
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().kind, c.expected) << c.name;
    }
}

TEST(MinisignErrorText, NamesEachFailure) {
    // Each error kind maps to one exact text. The io kind appends its detail after "I/O error: ".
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
    EXPECT_EQ(describe_minisign_error({Kind::legacy_streaming, {}}).size(), 55U);
}

} // namespace
} // namespace zelvo::minisign
