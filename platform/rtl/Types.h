#pragma once

#include <QString>

#include <cstdint>

// The model's string type: UTF-16 with character indexing, like the stored data expects.
using String = QString;

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;
