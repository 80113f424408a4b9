#pragma once

#include <QHash>
#include <QHashSeed>
#include <QString>

// A key of a hash index together with its hash, worked out once. When the index grows it moves
// the hashes and never reads the keys again, which lie all over memory by then: in a load of tens
// of thousands of declarations the growing cost more than every look-up.
struct HashedKey {
    QString key;
    size_t hash = 0;

    explicit HashedKey(const QString &text) : key(text), hash(qHash(text, QHashSeed::globalSeed())) {}
    explicit HashedKey(QStringView text) : HashedKey(text.toString()) {}

    friend bool operator==(const HashedKey &a, const HashedKey &b) { return a.hash == b.hash && a.key == b.key; }
    // The hash is already seeded with the index's seed.
    friend size_t qHash(const HashedKey &k, size_t) noexcept { return k.hash; }
};
