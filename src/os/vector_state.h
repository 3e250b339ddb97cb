#pragma once

namespace os {

// Code built for AVX (Qt's string hashing, for one) may return with the upper
// halves of the vector registers still in use. Until something clears them,
// each SSE instruction of code built without AVX, which is how the
// distribution builds the database engine and SQLite, waits on those halves:
// a full scan of a large table ran a quarter slower after a single QHash
// insert. The module calls this before it hands the thread to such code for
// more than a moment. Costs a few cycles; does nothing where there is no AVX.
void clearUpperVectorState() noexcept;

} // namespace os
