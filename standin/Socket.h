#pragma once

#include "common/core/ArchiveBuffer.h"
#include "common/core/Locks.h"
#include "platform/FileDescriptor.h"
#include "qorn/Types.h"

#include <cstddef>
#include <vector>

class CSerialize;

// The stand-in has sockets of its own, so that a fault in those of the libraries cannot cancel itself out.
namespace standin
{

using Bytes = std::vector<UNUM8>;

/// Listens on 127.0.0.1; port 0 takes a free port and becomes its number. Throws `std::system_error`.
CFileDescriptor Listen(UNUM16& port);
/// Not open once the listener has been shut down.
CFileDescriptor Accept(int listener);

bool SendAll(int socket, const UNUM8* bytes, std::size_t count);
/// Fills a loading archive with one frame, as `AllocateData` leaves it. False when the connection ends first.
bool ReceiveFrame(int socket, CArchiveBuffer& frame);
/// Whether the connection ends, from either side, within the time.
bool EndsWithin(int socket, int milliseconds);
/// Makes the coming `close` reset the connection.
void ResetOnClose(int socket);

/// The bytes that the archive of one record starts with. Most records take a few dozen and the archive grows for the
/// rest: a block of its growth size would put every pushed frame through a large allocation and its release, on the
/// core that the stand-in shares with the library under measurement.
constexpr unsigned int RecordArchiveSize = 256;

/// A record as it travels in the clear, with its length word; empty when the record cannot be written.
Bytes FrameOf(CSerialize& record);

/// A connection on which the device pushes records to a client, in the clear and without awaiting answers.
/// Any thread may use it.
class CPushConnection
{
public:
    /// Connects to a port of 127.0.0.1; `IsOpen` tells whether that worked.
    explicit CPushConnection(UNUM16 port);

    /// False once either side has closed it.
    bool IsOpen() const;

    bool Push(CSerialize& record);
    bool Push(const Bytes& bytes);
    /// Sends what fits without waiting for the client, and tells how many bytes that were.
    std::size_t TryPush(const Bytes& bytes);

    /// Also ends a push that waits for the client to read.
    void Close();
    void Reset();

private:
    boost::mutex m_mutexPush;
    mutable boost::mutex m_mutexSocket; ///< Taken second. Closing takes both, so either keeps the socket open.
    CFileDescriptor m_socket;
};

} // namespace standin
