#pragma once

#include <trefoilknots/image/Export.h>

#include <trefoilknots/files/FileResult.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace trefoil {

// A PNG image held in memory as 8-bit RGBA, read from and written to files with LodePNG; the
// compressed pixel data of the files read is inflated by libdeflate.
//
// Pixels: rows from the top of the image down, each row left to right, four bytes per pixel
// (red, green, blue, alpha), no padding between rows; the image is never flipped.
// Every file is decoded to this format whatever its colour type and bit depth: grey is copied
// into red, green and blue, palette indices become their colours, transparency the file defines
// goes to alpha (255 where it defines none), 16-bit samples are reduced to 8 bits.
//
// Failures give a false result and a text in getErrorMessage(); nothing is thrown or printed
// (except by printSelf). Texts:
//   read: "File name is not defined (NULL pointer)."
//         "Failed to open the PNG file to read."  (missing, unreadable or empty file, or not a
//         regular file: a FIFO, device, folder or socket is refused without reading from it)
//         "Failed to decode PNG file [code:N]."  N is LodePNG's error number (1 to 115 in the
//         version we build with), or one of our own codes below, which LodePNG never uses.
//   save: "File name is not specified (NULL pointer)."  (null name or null pixels)
//         "Zero width or height."  (also for negative sizes)
//         "Png::save() currently supports 32-bit RGBA data."
//         "Image too large: its RGBA pixels would take more than 256 MiB."  (more than
//         MAX_DECODED_BYTES, refused before encoding)
//         "Failed to encode PNG data [code:N]."  N is LodePNG's encoder error number.
//         "Failed to write the PNG file."
//   both: "No error." on success.
// Where the file itself failed (the open and write texts, and code 1001), getFileError() adds
// why, in the system's words. The same outcome as values a program can test: getError() (one
// Error a text), getCodecError() (the N of the decode and encode texts) and getFileResult()
// (the file step and errno value).
class TREFOILKNOTS_IMAGE_EXPORT Png {
public:
    // The one size limit of this class: the largest image, counted as its RGBA pixels
    // (width x height x 4 bytes), that it handles. Any shape within it is fine (16385 x 1 as
    // well as 16384 x 4096); the file's own colour type and bit depth do not count.
    static constexpr std::size_t MAX_DECODED_BYTES = 256u << 20; // 256 MiB of RGBA

    // Our decode-failure codes, outside LodePNG's range.
    // The header declares an image whose RGBA pixels would take more than MAX_DECODED_BYTES.
    // Refused before any pixel memory is allocated.
    static constexpr unsigned ERROR_IMAGE_TOO_LARGE = 1000;
    // The file is larger than MAX_FILE_BYTES. Refused before the file is read.
    static constexpr unsigned ERROR_FILE_TOO_LARGE = 1001;

    // A file holding the largest accepted image without compression is a little larger than
    // the image itself; anything bigger than this cannot be an image we accept.
    static constexpr std::size_t MAX_FILE_BYTES = MAX_DECODED_BYTES + (16u << 20);

    // What the last read, decode, save or encode did, one value for each text above.
    enum class Error {
        None,               // "No error."
        NoFileName,         // read: "File name is not defined (NULL pointer)."
        OpenFailed,         // read: "Failed to open the PNG file to read."
        Decode,             // read, decode: "Failed to decode PNG file [code:N]."
        NoFileNameOrPixels, // save, encode: "File name is not specified (NULL pointer)."
        ZeroSize,           // save, encode: "Zero width or height."
        NotRgba,            // save, encode: "Png::save() currently supports 32-bit RGBA data."
        ImageTooLarge,      // save, encode: "Image too large: ..."
        Encode,             // save, encode: "Failed to encode PNG data [code:N]."
        WriteFailed,        // save: "Failed to write the PNG file."
    };

    Png();
    ~Png();

    // What all inflating beyond the pixel stream may produce, together, for one file. Text
    // chunks (tEXt, zTXt, iTXt) are neither inflated nor kept, however many a file has, and
    // other unknown chunks are skipped; what remains is the colour profile (iCCP), which we
    // check and drop. A file whose profiles would inflate to more fails with LodePNG's code
    // 113 ("ICC profile too large").
    static constexpr std::size_t MAX_ANCILLARY_INFLATE_BYTES = 16u << 20;

    // Reads and decodes the file. Replaces the whole state: on failure width, height, bit count
    // and data size are 0 and the data is empty. fileName may be null (refused). Only a regular
    // file is read, never blocking on the open, and only as many bytes as its size said when
    // it was opened.
    // Memory: at its peak, read holds the file twice (as read, and its pixel chunks joined),
    // the filtered pixel stream (one filter byte a row plus the rows as stored), the decoded
    // pixels (the RGBA ones; for a file stored as 8-bit RGB, the RGB ones grown in place), and
    // besides at most twice MAX_ANCILLARY_INFLATE_BYTES (the codec grows its buffer by
    // doubling) plus a fixed amount; nothing grows with the number of chunks. Time is linear
    // in the file and the pixels.
    [[nodiscard]] bool read(const char* fileName);

    // The second half of read: decodes PNG bytes already in memory, with the same checks, the
    // same resulting state and the same texts (an empty buffer is the codec's decode failure
    // here; read refuses an empty file before it gets this far). bytes may be null if size is 0.
    [[nodiscard]] bool decode(const unsigned char* bytes, std::size_t size);

    // Writes width x height RGBA pixels (the given ones, not the object's own) to fileName.
    // pixels must hold width * height * channelCount bytes; only channelCount 4 is supported, and
    // the pixels may take at most MAX_DECODED_BYTES, so that read takes back what save writes.
    // The file is written by SafeFileWriter: a symlink is followed, an existing file keeps its
    // mode, owner and links, and a failure leaves it as it was (see there for when that holds
    // and for the targets written in place). A target we may not write is refused.
    // Changes only the error outcome (message, codes and file error).
    [[nodiscard]] bool save(const char* fileName, int width, int height, int channelCount,
                            const unsigned char* pixels);

    // The first half of save: the same checks and the same PNG bytes, put into `bytes` (which
    // is replaced) instead of a file. Null pixels are NoFileNameOrPixels, with save's text. On
    // failure `bytes` is empty. Changes only the error outcome.
    [[nodiscard]] bool encode(int width, int height, int channelCount, const unsigned char* pixels,
                              std::vector<unsigned char>& bytes);

    // Back to the constructed state; the pixel storage is released, not only emptied.
    void init();

    // Writes the four numbers to standard output, one labelled value per line, then an empty
    // line, and flushes.
    void printSelf() const;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getBitCount() const { return bitCount; }
    std::size_t getDataSize() const { return dataSize; }
    // First pixel byte, owned by the object; null while there is no image.
    const unsigned char* getData() const { return data.get(); }
    const std::string& getErrorMessage() const { return errorMessage; }
    Error getError() const { return error; }
    // LodePNG's error number, or one of ours above, for Decode and Encode; 0 otherwise.
    unsigned getCodecError() const { return codecError; }
    // The file step and errno value where the file itself failed (OpenFailed, WriteFailed, and
    // Decode with ERROR_FILE_TOO_LARGE); success otherwise.
    const FileResult& getFileResult() const { return fileResult; }
    // Why the last read or save could not open, read or write its file, as strerror words it
    // ("No such file or directory", "File too large", "Not a regular file"); empty after
    // success and after every other failure.
    const std::string& getFileError() const { return fileError; }

private:
    // The pixels are the codec's own buffer, taken over as it is, so they go back with free.
    struct FreePixels {
        void operator()(unsigned char* pixels) const;
    };
    using Pixels = std::unique_ptr<unsigned char, FreePixels>;

    bool failDecode(unsigned code);
    bool fail(Error what, std::string text);
    bool encodePixels(int width, int height, int channelCount, const unsigned char* pixels,
                      unsigned char*& encoded, std::size_t& encodedSize);

    int width;
    int height;
    int bitCount;
    std::size_t dataSize;
    Pixels data; // dataSize bytes
    std::string errorMessage;
    std::string fileError;
    Error error = Error::None;
    unsigned codecError = 0;
    FileResult fileResult;
};

} // namespace trefoil
