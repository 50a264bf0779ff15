#pragma once

namespace zelvo {

// Opens each closed standard descriptor on /dev/null: 0 for reading, 1 and 2 for writing. Called
// first in main, before anything opens a descriptor, so that no later one (the display
// connection, a socket, a file) takes the place of a standard stream: what the program writes
// there goes nowhere, and an installer it starts inherits the same three. A descriptor that
// /dev/null cannot be opened on stays closed.
void open_closed_standard_streams();

} // namespace zelvo
