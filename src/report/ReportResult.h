#pragma once

#include <QString>

#include <cstdint>

// How a report save ended. The writers never throw: a caller restores its own state (busy flag,
// status text, pointer) whatever the outcome.
struct ReportResult {
    enum class Status {
        Written, // the file now holds the whole report
        Refused, // the file name does not have the report's extension; nothing was written
        Failed,  // the file could not be written; an existing file is left as it was
        Stopped, // the user stopped the write; an existing file is left as it was
    };

    Status status = Status::Failed;
    QString file;   // the report file as the caller named it
    QString reason; // why it was refused or failed; empty when written
    // Characters code page 932 cannot hold, written as "?" (0 in UTF-8).
    std::int64_t replacedCharacters = 0;

    bool Written() const { return status == Status::Written; }
    // One line for the user, naming the file and the reason.
    QString Message() const;
    // What a written report lost to code page 932, in a sentence for the user; empty when nothing.
    QString ReplacedMessage() const;
};
