#pragma once

// A release record of version 1.3.0 for tests; each test changes the fields it is about.

#include "update/release_record.hpp"

namespace zelvo::test {

inline update::ReleaseRecord sample_release_record() {
    return update::ReleaseRecord{
        .request_headers = {},
        .updater_settings = {},
        .current_version = "1.2.1",
        .version = "1.3.0",
        .target = "windows",
        .download_url = *url::parse_url("https://releases.zelvo.example/Zelvo-1.3.0.zip"),
        .signature = {},
        .extract_path = {},
        .app_name = "Zelvo",
        .installer_arguments = {},
        .launch_arguments = {"/opt/zelvo/zelvo"},
        .notes = {},
        .proxy = {},
        .timeout = {},
        .date = {},
        .raw_json = {},
        .shell_link = {},
        .before_exit_hook = {},
        .client_customizer = {},
        .no_proxy = false,
    };
}

} // namespace zelvo::test
