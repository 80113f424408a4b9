#pragma once

#include <QStringView>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

// What a writer of lines collects before it hands them on.
inline constexpr qsizetype kOutputPieceSize = 64 * 1024;

// Lines of text handed to write in pieces of about kOutputPieceSize characters, each ending at a
// line's end. The writers of listings append a few short parts to each of up to millions of lines,
// so an append is a copy into one buffer that grows only for an unusually long line.
class PieceWriter final {
public:
    explicit PieceWriter(std::function<void(QStringView)> write) : mWrite(std::move(write))
    {
        mBuffer.resize(kOutputPieceSize + 1024);
    }
    PieceWriter(const PieceWriter &) = delete;
    PieceWriter &operator=(const PieceWriter &) = delete;

    void Append(QStringView text)
    {
        const auto n = static_cast<std::size_t>(text.size());
        if (n == 0)
            return; // an empty view may hold no characters at all, which memcpy must not be given
        if (mUsed + n > mBuffer.size())
            mBuffer.resize(mUsed + n + 1024);
        std::memcpy(mBuffer.data() + mUsed, text.utf16(), n * sizeof(char16_t));
        mUsed += n;
    }
    void Append(char16_t c)
    {
        if (mUsed == mBuffer.size())
            mBuffer.resize(mUsed + 1024);
        mBuffer[mUsed++] = c;
    }
    // A number in decimal, without making a string of it.
    void AppendNumber(int number)
    {
        if (number < 0) {
            Append(u'-');
            number = -number;
        }
        char16_t digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (count > 0)
            Append(digits[--count]);
    }
    // Ends a line: the text gathered so far is handed on once it fills a piece.
    void EndLine()
    {
        Append(u'\n');
        if (mUsed >= static_cast<std::size_t>(kOutputPieceSize))
            Flush();
    }
    // Hands on whatever is gathered; the writer's last call.
    void Flush()
    {
        if (mUsed == 0)
            return;
        mWrite(QStringView(mBuffer.data(), static_cast<qsizetype>(mUsed)));
        mUsed = 0;
    }

private:
    std::function<void(QStringView)> mWrite;
    std::vector<char16_t> mBuffer;
    std::size_t mUsed = 0;
};
