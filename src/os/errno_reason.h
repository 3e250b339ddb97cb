#pragma once
// Why a system call failed, in Italian ("disco pieno", "sola lettura", ...):
// the system's own texts are English or say nothing. Free of Qt, so the
// sibling libraries say the same words as the module.

namespace os {

// The reason for an errno value.
const char* errnoReason(int error);

} // namespace os
