/*
 * Turns a URL string, optionally resolved against a base Url, into a Url. parse_url refuses
 * oversized input, repairs invalid UTF-8, trims C0 controls and spaces at both ends and drops tabs
 * and newlines, then hands the text to Parser. Parser's run loop calls one state handler per
 * position and stops at the first ParseError. The handlers share buffer_, the flags and pointer_;
 * a handler steps the pointer back by one so the next state rereads the same byte, or forward to
 * skip one. The finished UrlRecord becomes a Url through Url::from_record.
 */
#include "platform/text/ascii_case.hpp"
#include "platform/text/utf8.hpp"
#include "platform/url/host.hpp"
#include "platform/url/path_segments.hpp"
#include "platform/url/percent_encode.hpp"
#include "platform/url/scheme.hpp"
#include "platform/url/url.hpp"
#include "platform/url/url_record.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

namespace zelvo::url {
namespace {

using detail::EncodeSet;
using detail::UrlRecord;

enum class State {
    scheme_start,
    scheme,
    no_scheme,
    special_relative_or_authority,
    path_or_authority,
    relative,
    relative_slash,
    special_authority_slashes,
    special_authority_ignore_slashes,
    authority,
    host,
    port,
    file,
    file_slash,
    file_host,
    path_start,
    path,
    opaque_path,
    query,
    fragment,
};

// Returned by c() for a pointer outside the input, including the one step past the last byte that
// lets each state finish its pending work.
constexpr int eof = -1;
// Highest valid port; port_state clamps its running value at one above this.
constexpr std::uint32_t port_limit = 65535;

using Step = std::expected<void, ParseError>;

bool is_ascii_alpha(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(int c) {
    return c >= '0' && c <= '9';
}

// A plain loop: the sets are a few characters, too short for a library search to pay off.
bool is_one_of(char c, std::string_view set) {
    for (char member : set) {
        if (c == member) {
            return true;
        }
    }
    return false;
}

// Runs the basic URL parser's state machine over text that is valid UTF-8, with no leading or
// trailing C0 control or space and no tab or newline. Bytes stand in for code points: every
// delimiter is ASCII, and the encode sets hold every non-ASCII byte.
class Parser {
public:
    Parser(std::string_view input, const Url* base) : input_(input), base_(base) {}

    // The end check comes after the state runs, so the state in force gets one call at pointer ==
    // size with c() returning eof; a state that steps back from there keeps the loop going. A
    // pointer of -1 left by a restart becomes 0 after the increment.
    std::expected<UrlRecord, ParseError> run() {
        for (;;) {
            if (Step step = run_state(); !step) {
                return std::unexpected(step.error());
            }
            if (pointer_ >= static_cast<std::ptrdiff_t>(input_.size())) {
                return std::move(url_);
            }
            ++pointer_;
        }
    }

private:
    int c() const {
        if (pointer_ < 0 || pointer_ >= static_cast<std::ptrdiff_t>(input_.size())) {
            return eof;
        }
        return static_cast<unsigned char>(input_[static_cast<std::size_t>(pointer_)]);
    }

    // The input after the current code point.
    std::string_view remaining() const {
        return input_.substr(std::min(input_.size(), static_cast<std::size_t>(pointer_ + 1)));
    }

    // The input from the current code point on.
    std::string_view rest() const { return input_.substr(static_cast<std::size_t>(pointer_)); }

    bool special() const { return special_; }

    void set_scheme(std::string_view scheme) {
        url_.scheme = scheme;
        special_ = detail::is_special_scheme(scheme);
    }

    bool base_is_file() const { return base_ != nullptr && base_->scheme() == detail::file_scheme; }

    // The end of a host or port: EOF, '/', '?', '#', and '\' in a special URL.
    bool at_authority_end(int c) const {
        return c == eof || c == '/' || c == '?' || c == '#' || (special() && c == '\\');
    }

    bool is_path_slash(int c) const { return c == '/' || (special() && c == '\\'); }

    // The current code point and those after it up to the next of `delimiters` or the end, for
    // a state that takes such a run as a whole; the pointer moves to the run's last code point.
    std::string_view take_run(std::string_view delimiters) {
        const auto start = static_cast<std::size_t>(pointer_);
        std::size_t end = start + 1;
        while (end < input_.size() && !is_one_of(input_[end], delimiters)) {
            ++end;
        }
        pointer_ = static_cast<std::ptrdiff_t>(end) - 1;
        return input_.substr(start, end - start);
    }

    void copy_base_authority() {
        url_.username = base_->username();
        url_.password = base_->password();
        url_.host = base_host();
        url_.port = base_->port();
    }

    std::optional<std::string> base_host() const {
        if (!base_->has_host()) {
            return std::nullopt;
        }
        return std::string(base_->host());
    }

    std::optional<std::string> base_query() const {
        const std::optional<std::string_view> query = base_->query();
        if (!query) {
            return std::nullopt;
        }
        return std::string(*query);
    }

    void start_query() {
        url_.query.emplace();
        state_ = State::query;
    }

    void start_fragment() {
        url_.fragment.emplace();
        state_ = State::fragment;
    }

    Step run_state() {
        const int ch = c();
        switch (state_) {
        case State::scheme_start:
            return scheme_start_state(ch);
        case State::scheme:
            return scheme_state(ch);
        case State::no_scheme:
            return no_scheme_state(ch);
        case State::special_relative_or_authority:
            return special_relative_or_authority_state(ch);
        case State::path_or_authority:
            return path_or_authority_state(ch);
        case State::relative:
            return relative_state(ch);
        case State::relative_slash:
            return relative_slash_state(ch);
        case State::special_authority_slashes:
            return special_authority_slashes_state(ch);
        case State::special_authority_ignore_slashes:
            return special_authority_ignore_slashes_state(ch);
        case State::authority:
            return authority_state(ch);
        case State::host:
            return host_state(ch);
        case State::port:
            return port_state(ch);
        case State::file:
            return file_state(ch);
        case State::file_slash:
            return file_slash_state(ch);
        case State::file_host:
            return file_host_state(ch);
        case State::path_start:
            return path_start_state(ch);
        case State::path:
            return path_state(ch);
        case State::opaque_path:
            return opaque_path_state(ch);
        case State::query:
            return query_state(ch);
        case State::fragment:
            return fragment_state(ch);
        }
        std::unreachable();
    }

    // A non-letter first byte means there is no scheme; stepping back lets no_scheme read the same
    // byte.
    Step scheme_start_state(int ch) {
        if (is_ascii_alpha(ch)) {
            buffer_.push_back(ascii_lower(static_cast<char>(ch)));
            state_ = State::scheme;
            return {};
        }
        state_ = State::no_scheme;
        --pointer_;
        return {};
    }

    Step scheme_state(int ch) {
        if (is_ascii_alpha(ch) || is_ascii_digit(ch) || ch == '+' || ch == '-' || ch == '.') {
            buffer_.push_back(ascii_lower(static_cast<char>(ch)));
            return {};
        }
        // Not a scheme after all: the collected letters are dropped and parsing restarts from the
        // first byte in no_scheme. Example: "a/b" collects "a", meets '/', and is reparsed as a
        // relative reference.
        if (ch != ':') {
            buffer_.clear();
            state_ = State::no_scheme;
            pointer_ = -1;
            return {};
        }
        set_scheme(buffer_);
        buffer_.clear();
        // Checked in order: file first, then a special scheme equal to the base's, which may be a
        // relative reference such as "http:foo", then other special schemes, then non-special
        // ones.
        if (url_.scheme == detail::file_scheme) {
            state_ = State::file;
        } else if (special() && base_ != nullptr && base_->scheme() == url_.scheme) {
            state_ = State::special_relative_or_authority;
        } else if (special()) {
            state_ = State::special_authority_slashes;
        } else if (remaining().starts_with('/')) {
            state_ = State::path_or_authority;
            // Skips the '/' that remaining() just matched, so path_or_authority sees the byte
            // after it.
            ++pointer_;
        } else {
            // Anything else after the colon, as in "mailto:x", is an opaque path that is never
            // split into segments.
            url_.opaque_path = true;
            state_ = State::opaque_path;
        }
        return {};
    }

    Step no_scheme_state(int ch) {
        if (base_ == nullptr) {
            return std::unexpected(ParseError::relative_url_without_base);
        }
        // A base with an opaque path accepts only a fragment-only reference, which keeps the
        // base's scheme, path and query and starts a new fragment.
        if (base_->has_opaque_path()) {
            if (ch != '#') {
                return std::unexpected(ParseError::relative_url_with_cannot_be_a_base_base);
            }
            set_scheme(base_->scheme());
            url_.path = base_->pathname();
            url_.opaque_path = true;
            url_.query = base_query();
            start_fragment();
            return {};
        }
        state_ = base_is_file() ? State::file : State::relative;
        --pointer_;
        return {};
    }

    Step special_relative_or_authority_state(int ch) {
        // Two slashes, as in "//h" against a base of the same special scheme, start an authority;
        // anything else resolves against the base.
        if (ch == '/' && remaining().starts_with('/')) {
            state_ = State::special_authority_ignore_slashes;
            ++pointer_;
            return {};
        }
        state_ = State::relative;
        --pointer_;
        return {};
    }

    Step path_or_authority_state(int ch) {
        if (ch == '/') {
            state_ = State::authority;
            return {};
        }
        state_ = State::path;
        --pointer_;
        return {};
    }

    Step relative_state(int ch) {
        set_scheme(base_->scheme());
        if (is_path_slash(ch)) {
            state_ = State::relative_slash;
            return {};
        }
        copy_base_authority();
        url_.path = base_->pathname();
        url_.query = base_query();
        if (ch == '?') {
            start_query();
        } else if (ch == '#') {
            start_fragment();
        } else if (ch != eof) {
            url_.query.reset();
            detail::shorten_path(url_);
            state_ = State::path;
            --pointer_;
        }
        return {};
    }

    Step relative_slash_state(int ch) {
        // A second slash, either kind in a special URL, starts a new authority; otherwise only the
        // base's authority is kept and the path is read afresh.
        if (special() && (ch == '/' || ch == '\\')) {
            state_ = State::special_authority_ignore_slashes;
            return {};
        }
        if (ch == '/') {
            state_ = State::authority;
            return {};
        }
        copy_base_authority();
        state_ = State::path;
        --pointer_;
        return {};
    }

    // Enters the slash-skipping state either way; when "//" is present the pointer jumps past it,
    // otherwise it steps back so the current byte is reread.
    Step special_authority_slashes_state(int ch) {
        state_ = State::special_authority_ignore_slashes;
        if (ch == '/' && remaining().starts_with('/')) {
            ++pointer_;
        } else {
            --pointer_;
        }
        return {};
    }

    Step special_authority_ignore_slashes_state(int ch) {
        if (ch != '/' && ch != '\\') {
            state_ = State::authority;
            --pointer_;
        }
        return {};
    }

    // At each '@' the buffered text moves into username and password, split at the first ':'
    // across all '@'s and encoded with the userinfo set; a later '@' is kept as "%40". Example:
    // "a:b@c@h" gives username "a" and password "b%40c".
    Step authority_state(int ch) {
        if (ch == '@') {
            if (at_sign_seen_) {
                buffer_.insert(0, "%40");
            }
            at_sign_seen_ = true;
            for (char byte : buffer_) {
                if (byte == ':' && !password_token_seen_) {
                    password_token_seen_ = true;
                    continue;
                }
                detail::append_encoded(password_token_seen_ ? url_.password : url_.username, byte,
                                       EncodeSet::userinfo);
            }
            buffer_.clear();
            return {};
        }
        if (at_authority_end(ch)) {
            if (at_sign_seen_ && buffer_.empty()) {
                return std::unexpected(ParseError::empty_host);
            }
            // Rewinds so the host state reparses only the text after the last '@'. Example: with
            // "u@h/" the buffer holds "h" at '/', the pointer moves back two to the '@', and run's
            // increment lands on 'h'.
            pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
            buffer_.clear();
            state_ = State::host;
            return {};
        }
        buffer_.append(take_run(special() ? "@/?#\\" : "@/?#"));
        return {};
    }

    Step set_host_from_buffer() {
        // Passes !special() so non-special schemes get their own host handling; a failure ends the
        // run with the host parser's own error.
        auto host = detail::parse_host(buffer_, !special());
        if (!host) {
            return std::unexpected(host.error());
        }
        url_.host = std::move(*host);
        buffer_.clear();
        return {};
    }

    Step host_state(int ch) {
        // inside_brackets_ keeps the colons of an IPv6 literal such as "[::1]:8080" from being
        // taken as the port separator.
        if (ch == ':' && !inside_brackets_) {
            if (buffer_.empty()) {
                return std::unexpected(ParseError::empty_host);
            }
            // The state is set before the host is parsed; on failure the error ends the run, so
            // the new state goes unused.
            state_ = State::port;
            return set_host_from_buffer();
        }
        if (at_authority_end(ch)) {
            --pointer_;
            if (special() && buffer_.empty()) {
                return std::unexpected(ParseError::empty_host);
            }
            state_ = State::path_start;
            return set_host_from_buffer();
        }
        if (ch == '[') {
            inside_brackets_ = true;
        } else if (ch == ']') {
            inside_brackets_ = false;
        } else {
            buffer_.append(take_run(special() ? ":[]/?#\\" : ":[]/?#"));
            return {};
        }
        buffer_.push_back(static_cast<char>(ch));
        return {};
    }

    Step port_state(int ch) {
        if (is_ascii_digit(ch)) {
            port_digits_seen_ = true;
            // Clamping at 65536 keeps the uint32 from overflowing while any longer number still
            // fails. Example: "99999" gives 9, 99, 999, 9999, then min(99999, 65536) = 65536,
            // rejected at the end.
            port_value_ =
                std::min(port_value_ * 10 + static_cast<std::uint32_t>(ch - '0'), port_limit + 1);
            return {};
        }
        if (!at_authority_end(ch)) {
            return std::unexpected(ParseError::invalid_port);
        }
        if (port_digits_seen_) {
            if (port_value_ > port_limit) {
                return std::unexpected(ParseError::invalid_port);
            }
            const auto port = static_cast<std::uint16_t>(port_value_);
            if (port == detail::default_port(url_.scheme)) {
                url_.port.reset();
            } else {
                url_.port = port;
            }
        }
        state_ = State::path_start;
        --pointer_;
        return {};
    }

    Step file_state(int ch) {
        set_scheme(detail::file_scheme);
        // Every file URL gets a host, empty unless a later state or the base supplies one.
        url_.host.emplace();
        if (ch == '/' || ch == '\\') {
            state_ = State::file_slash;
            return {};
        }
        if (!base_is_file()) {
            state_ = State::path;
            --pointer_;
            return {};
        }
        url_.host = base_host();
        url_.path = base_->pathname();
        url_.query = base_query();
        if (ch == '?') {
            start_query();
        } else if (ch == '#') {
            start_fragment();
        } else if (ch != eof) {
            url_.query.reset();
            // A relative path that starts with a drive letter, as in "C:/x" against a file base,
            // discards the base path instead of shortening it.
            if (!detail::starts_with_windows_drive_letter(rest())) {
                detail::shorten_path(url_);
            } else {
                url_.path.clear();
            }
            state_ = State::path;
            --pointer_;
        }
        return {};
    }

    Step file_slash_state(int ch) {
        if (ch == '/' || ch == '\\') {
            state_ = State::file_host;
            return {};
        }
        if (base_is_file()) {
            url_.host = base_host();
            const std::string_view base_drive = detail::first_path_segment(base_->pathname());
            if (!detail::starts_with_windows_drive_letter(rest()) &&
                detail::is_normalized_windows_drive_letter(base_drive)) {
                detail::append_path_segment(url_.path, base_drive);
            }
        }
        state_ = State::path;
        --pointer_;
        return {};
    }

    Step file_host_state(int ch) {
        if (ch != eof && ch != '/' && ch != '\\' && ch != '?' && ch != '#') {
            buffer_.push_back(static_cast<char>(ch));
            return {};
        }
        --pointer_;
        if (detail::is_windows_drive_letter(buffer_)) {
            // The drive letter stays in the buffer as the first path segment.
            state_ = State::path;
            return {};
        }
        state_ = State::path_start;
        if (buffer_.empty()) {
            url_.host.emplace();
            return {};
        }
        if (Step step = set_host_from_buffer(); !step) {
            return step;
        }
        if (url_.host == "localhost") {
            url_.host.emplace();
        }
        return {};
    }

    // A special URL always enters the path, consuming one leading slash if present; a non-special
    // one may go straight to query or fragment, or leave the path empty at the end.
    Step path_start_state(int ch) {
        if (special()) {
            state_ = State::path;
            if (ch != '/' && ch != '\\') {
                --pointer_;
            }
        } else if (ch == '?') {
            start_query();
        } else if (ch == '#') {
            start_fragment();
        } else if (ch != eof) {
            state_ = State::path;
            if (ch != '/') {
                --pointer_;
            }
        }
        return {};
    }

    // Segments collect in buffer_ until a slash, '?', '#' or the end; ".." removes the previous
    // segment, "." is dropped, and either at the end leaves a trailing "/". Example: "/a/b/.."
    // appends "/a" and "/b", shortens to "/a", then appends "" to give "/a/".
    Step path_state(int ch) {
        if (ch != eof && !is_path_slash(ch) && ch != '?' && ch != '#') {
            detail::append_encoded(buffer_, take_run(special() ? "/\\?#" : "/?#"), EncodeSet::path);
            return {};
        }
        const bool slash = is_path_slash(ch);
        if (detail::is_double_dot_segment(buffer_)) {
            detail::shorten_path(url_);
            if (!slash) {
                detail::append_path_segment(url_.path, "");
            }
        } else if (detail::is_single_dot_segment(buffer_)) {
            if (!slash) {
                detail::append_path_segment(url_.path, "");
            }
        } else {
            // The first segment of a file path such as "C|" is written as "C:".
            if (url_.scheme == detail::file_scheme && url_.path.empty() &&
                detail::is_windows_drive_letter(buffer_)) {
                buffer_[1] = ':';
            }
            detail::append_path_segment(url_.path, buffer_);
        }
        buffer_.clear();
        if (ch == '?') {
            start_query();
        } else if (ch == '#') {
            start_fragment();
        }
        return {};
    }

    Step opaque_path_state(int ch) {
        if (ch == '?') {
            start_query();
        } else if (ch == '#') {
            start_fragment();
        } else if (ch != eof) {
            detail::append_encoded(url_.path, take_run("?#"), EncodeSet::c0_control);
        }
        return {};
    }

    Step query_state(int ch) {
        if (ch == '#') {
            start_fragment();
        } else if (ch != eof) {
            // The special query set also encodes '\'', so a quote is escaped only for special
            // schemes.
            const EncodeSet set = special() ? EncodeSet::special_query : EncodeSet::query;
            detail::append_encoded(*url_.query, take_run("#"), set);
        }
        return {};
    }

    Step fragment_state(int ch) {
        if (ch != eof) {
            // An empty delimiter set makes take_run consume the rest of the input in one step.
            detail::append_encoded(*url_.fragment, take_run(""), EncodeSet::fragment);
        }
        return {};
    }

    std::string_view input_;
    const Url* base_;
    UrlRecord url_;
    State state_ = State::scheme_start;
    // Holds the scheme, userinfo, host or path segment being collected; states clear it when they
    // hand it on.
    std::string buffer_;
    // Signed so a state can step back to -1 before the first byte.
    std::ptrdiff_t pointer_ = 0;
    std::uint32_t port_value_ = 0;
    bool port_digits_seen_ = false;
    bool special_ = false;
    bool at_sign_seen_ = false;
    bool inside_brackets_ = false;
    // Set at the first ':' of the userinfo; later colons are encoded into the password.
    bool password_token_seen_ = false;
};

bool is_c0_control_or_space(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}
bool is_tab_or_newline(char c) {
    return c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim_c0_control_or_space(std::string_view text) {
    while (!text.empty() && is_c0_control_or_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_c0_control_or_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::expected<Url, ParseError> parse_url(std::string_view input, const Url* base) {
    if (input.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(ParseError::overflow);
    }
    // input may end up viewing repaired or without_tabs, so both are declared here and live until
    // the parser has finished.
    std::string repaired;
    if (!is_valid_utf8(input)) {
        repaired = utf8_lossy(input);
        input = repaired;
    }
    input = trim_c0_control_or_space(input);
    std::string without_tabs;
    // The copy is made only when a tab or newline is present; otherwise input keeps viewing the
    // trimmed text.
    if (std::any_of(input.begin(), input.end(), is_tab_or_newline)) {
        without_tabs.reserve(input.size());
        for (char c : input) {
            if (!is_tab_or_newline(c)) {
                without_tabs.push_back(c);
            }
        }
        input = without_tabs;
    }
    auto record = Parser(input, base).run();
    if (!record) {
        return std::unexpected(record.error());
    }
    return Url::from_record(*record);
}

} // namespace zelvo::url
