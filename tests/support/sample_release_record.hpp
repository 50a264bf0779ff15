#pragma once

// A release record of version 1.3.0 for tests; each test changes the fields it is about.

#include "update/release_record.hpp"

namespace zelvo::test {

inline update::ReleaseRecord sample_release_record() {
    update::ReleaseRecord record({},
                                 *url::parse_url("https://releases.zelvo.example/Zelvo-1.3.0.zip"));
    record.app_name = "Zelvo";
    record.launch_arguments = {"/opt/zelvo/zelvo"};
    record.current_version = "1.2.1";
    record.version = "1.3.0";
    record.target = "windows";
    return record;
}

} // namespace zelvo::test
