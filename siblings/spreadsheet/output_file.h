#pragma once
#include <string>

namespace zerkel {

// The workbook's file, written under a temporary name in its own folder and
// put in place by commit(): a failed export never leaves a half-written
// workbook under the user's name, nor touches a file that has it already.
// Without commit() the temporary file goes with the object. Temporary files
// that a killed export left in the folder are removed when the next one
// begins.
class OutputFile {
public:
    // Reserves the temporary file beside folder/fileName (an empty folder
    // means fileName alone, from the working folder). Throws ExportError (Failure::File) when the
    // folder is missing or not writable.
    OutputFile(const std::string& folder, const std::string& fileName);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The user's name for the workbook, as messages show it.
    const std::string& path() const { return path_; }
    // Where the workbook is written until commit().
    const std::string& temporaryPath() const { return temporary_; }
    // The folder the workbook goes to, ending with "/": the writers keep
    // their scratch files there.
    const std::string& folder() const { return folder_; }

    // Replaces folder/fileName with the temporary file. Throws ExportError
    // (Failure::File).
    void commit();

private:
    std::string folder_;
    std::string path_;
    std::string temporary_;
    bool committed_ = false;
    int lock_ = -1; // the temporary file, locked while this export lives
};

} // namespace zerkel
