#pragma once

#include <exception>
#include <string>
#include <utility>

// How the data and platform layers report a failure: a number and a description.
// The windows decide what the user sees of it.
class Failure : public std::exception {
public:
    Failure(int number, std::string description)
        : m_number(number), m_description(std::move(description)) {}

    int number() const noexcept { return m_number; }
    const std::string& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    int m_number;
    std::string m_description;
};

// Failure numbers shared across the layers.
namespace failure_number {
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int Unexpected = 51; // any other exception
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidPropertyArrayIndex = 381;
inline constexpr int PrinterError = 482;
} // namespace failure_number
