#pragma once

#include <utility>

#include <unistd.h>

/// Owns one file descriptor and closes it.
class CFileDescriptor
{
public:
    CFileDescriptor() = default;
    explicit CFileDescriptor(int descriptor) : m_iDescriptor(descriptor) {}
    CFileDescriptor(CFileDescriptor&& other) noexcept : m_iDescriptor(other.Release()) {}
    ~CFileDescriptor() { Close(); }

    CFileDescriptor& operator=(CFileDescriptor&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }

    int Get() const { return m_iDescriptor; }
    bool IsOpen() const { return m_iDescriptor >= 0; }

    /// Gives the descriptor up without closing it.
    int Release() { return std::exchange(m_iDescriptor, -1); }

    void Reset(int descriptor)
    {
        Close();
        m_iDescriptor = descriptor;
    }

    /// The result of `close`; 0 when nothing was open.
    int Close() { return IsOpen() ? ::close(Release()) : 0; }

private:
    int m_iDescriptor = -1;
};
