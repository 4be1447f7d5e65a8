#pragma once
// Every byte of the box file format is defined here.
//
// A box file is a sequence of frames, appended one batch at a time:
//   uint32  length   size of the whole frame, this field and the CRC included
//   uint8   key kind 0 = integer key, 1 = text key
//   key              integer: uint32; text: uint8 n, then n UTF-8 bytes
//   value            absent in a deletion; else tag byte + payload (or, in an encrypted
//                    box, a 16-byte IV followed by the AES-256-CBC ciphertext of them)
//   uint32  CRC      CRC-32 of every preceding byte of the frame, started from the
//                    cipher's key CRC (0 without a cipher)
// All multi-byte integers are little-endian. Integers travel as IEEE-754 doubles.

#include <QtGlobal>
#include <cstdint>

namespace hoardex::format {

inline constexpr int kLengthFieldSize = 4;
inline constexpr int kCrcFieldSize = 4;
inline constexpr int kMinFrameLength = 8;  // shorter length fields are never a frame

inline constexpr uint8_t kKeyKindInt = 0;
inline constexpr uint8_t kKeyKindString = 1;
inline constexpr int kMaxStringKeyBytes = 255;
inline constexpr qint64 kMaxIntKey = 4294967295LL;

enum Tag : uint8_t {
    kTagNull = 0,
    kTagInt = 1,
    kTagDouble = 2,
    kTagBool = 3,
    kTagString = 4,
    kTagByteList = 5,
    kTagIntList = 6,
    kTagDoubleList = 7,
    kTagBoolList = 8,
    kTagStringList = 9,
    kTagList = 10,
    kTagMap = 11,
    kTagHoardexList = 12,
    kTagDateTimeWithoutTZ = 16,
    kTagBigInt = 17,
    kTagDateTimeWithTZ = 18,
};

// User type ids 0..223 are stored as tags 32..255.
inline constexpr int kUserTypeIdOffset = 32;
inline constexpr int kMaxUserTypeId = 223;

// Encrypted value region: IV + ciphertext with PKCS#7 padding.
inline constexpr int kIvSize = 16;
inline constexpr int kAesBlockSize = 16;
inline constexpr int kCipherOverhead = 32;  // at most IV + one block of padding

// Writer buffer sizes.
inline constexpr int kInitialWriterBuffer = 4096;

// Compaction streams through buffers of this size.
inline constexpr int kCompactionBufferSize = 64000;

inline constexpr const char *kBoxFileExt = ".hoardex";
inline constexpr const char *kCompactionFileExt = ".hoardexc";
inline constexpr const char *kLockFileExt = ".lock";

// Date-times are valid within +-8.64e15 ms of the epoch.
inline constexpr double kMaxDateTimeMs = 8640000000000000.0;

inline constexpr int kMaxBigIntChars = 255;

} // namespace hoardex::format
