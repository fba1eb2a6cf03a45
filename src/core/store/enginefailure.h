#pragma once
// What a failed write means for the person who asked for it, in words rather than the engine's.
#include <QString>

namespace varnelo {

// The words for an SQLite result code ("the disk is full"); codes without words of their own say
// that the database refused the row, with the engine's text.
QString EngineFailureInWords(int resultCode, const QString& engineText);

// A sentence for the failures of a write that a person can act on (another program writing, a
// full disk, a folder that cannot be written); the engine's own text for the others.
QString WriteFailureInWords(int resultCode, const QString& engineText);

}  // namespace varnelo
