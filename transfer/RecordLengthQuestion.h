#pragma once

class CVellView;

// Before a send, when the host has named the remote file's record format: lines longer than a
// record holds are named in one question, since the host will cut them. True to go on (no such
// line, the 80-column question already asked about the same lines, or the user said Yes);
// false to stop (the user said No, or the text could not be read and the user was told).
[[nodiscard]] bool AcceptRecordLength(CVellView& view);
