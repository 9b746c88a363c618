/*
 * Reads design files, from a path or from bytes in memory, into a design or into an element list.
 * Each entry point wraps its input in a TBinaryReader, hands that to a TDesignDecoder and returns
 * the status of its Run. The status can then be turned into a message for the user.
 */
#include "model/DesignFile.h"

#include "model/DesignDecoder.h"
#include "model/ElementList.h"
#include "platform/MessageService.h"
#include "shell/FileUtils.h"

namespace tervan {

namespace {

// In bytes, not characters; CutText keeps the last UTF-8 character whole.
constexpr std::size_t kStatusTextLimit = 200;

} // namespace

// dfOk has no text of its own and would get the default one, so ShowDesignReadError filters it out
// first.
std::string DesignReadErrorText(int status) {
    switch (status) {
    case dfReadError:
        return "File acces error";
    case dfCannotOpen:
        return "Unable to open file. File does not exsist or out of memory";
    case dfTruncated:
        return "This is not a Tervan file, or the file is corupted.";
    case dfBadReference:
        return "File is corupted";
    case dfUnknownComponent:
        return "File contains a component that does not exsist";
    case dfPinCountChanged:
        return "File contains a component where the number of nodes has changed.";
    case dfInvalidKind:
        return "File contains an invalid symbool type.";
    case dfOtherVersion:
        return "Invalid file version.";
    case dfNotADesignFile:
        return "This is not a Tervan grafic editor file.";
    default:
        return "Unknown file read error.";
    }
}

void ShowDesignReadError(int status) {
    if (status != dfOk)
        ShowMessage("File open error", DesignReadErrorText(status), MsgIcon::Exclamation,
                    MsgButtons::Ok);
}

int DecodeDesign(TDesign& design, TDesignView& view, TAnalysisSettings& analyses,
                 std::string_view bytes, std::string* storedFileName) {
    TDesignDecoder decoder(design, TBinaryReader(bytes, IoReport::Silent));
    return decoder.Run(view, analyses, storedFileName);
}

// For path a and stored name b the text is: Reading file"a". Original filename :b. The stored name
// comes last, so a long path pushes it out first when the text is cut.
std::string ReadingStatusText(const std::string& fileName, const std::string* storedFileName) {
    std::string text = "Reading file\"" + fileName + "\".";
    if (storedFileName)
        text += " Original filename :" + *storedFileName;
    return CutText(std::move(text), kStatusTextLimit);
}

int ReadDesign(TDesign& design, TDesignView& view, TAnalysisSettings& analyses,
               const std::string& path, std::string* statusText) {
    // Set before opening, so the path is named even when the open fails.
    if (statusText)
        *statusText = ReadingStatusText(path, nullptr);
    TBinaryReader file = TBinaryReader::Open(path, IoReport::Silent);
    // The same mapping of codes as the decoder's Finished: 100 is a read error, any other code
    // means the file cannot be opened.
    if (!file.IsOpen())
        return file.IoCode() == 100 ? dfReadError : dfCannotOpen;
    // The decoder reads the file's bytes where the reader holds them.
    std::string stored;
    // The reader moves into the decoder, so file must not be used after this.
    TDesignDecoder decoder(design, std::move(file));
    const int status = decoder.Run(view, analyses, &stored);
    // With these two statuses the text keeps the path alone; after other failures it still gets
    // whatever stored name was read.
    if (statusText && status != dfOtherVersion && status != dfNotADesignFile)
        *statusText = ReadingStatusText(path, &stored);
    return status;
}

int ReadElementList(TElementList& elements, TAnalysisSettings& analyses, const std::string& path,
                    std::size_t windowSize) {
    TBinaryReader file = TBinaryReader::OpenWindow(path, windowSize);
    if (!file.IsOpen())
        return file.IoCode() == 100 ? dfReadError : dfCannotOpen;
    // Run needs a view to fill, but an element list has no use for it, so it is dropped.
    TDesignView view;
    TDesignDecoder decoder(elements, std::move(file));
    return decoder.Run(view, analyses, nullptr);
}

// The window size affects only how records are read: one that does not fit the window whole takes
// the careful reading, with the same result.
int DecodeElementList(TElementList& elements, TAnalysisSettings& analyses, std::string_view bytes,
                      std::size_t windowSize) {
    TDesignView view;
    TDesignDecoder decoder(elements, TBinaryReader::Window(bytes, windowSize));
    return decoder.Run(view, analyses, nullptr);
}

} // namespace tervan
