#pragma once

namespace zelvo::http {

// Takes the code of libcurl and of the TLS, SSH and directory libraries linked with it out of the
// process's resident set, for a run that sends no further request for a long time; a later
// request reads it again from the file.
void release_client_code();

} // namespace zelvo::http
