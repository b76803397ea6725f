#pragma once

#include "tests/support/WireCase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// A row for a record whose constructor takes its fields.
template <typename Record, typename... Arguments>
CWireCase Constructed(const std::string& bytes, Arguments... arguments)
{
    CWireCase row = WireCase<Record>(bytes);
    row.makeFilled = [=] { return std::shared_ptr<CSerialize>(new Record(arguments...)); };
    return row;
}

/// A row for a reply with the result -3.
template <typename Record>
CWireCase Failed(const std::string& bytes)
{
    return WireCase<Record>([](Record& record) { record.m_iRet = -3; }, bytes);
}

/// A new record must accept each frame, and need every byte of it.
template <typename Record>
void ExpectReadWhole(const std::vector<std::string>& frames)
{
    for (const std::string& frame : frames)
    {
        std::vector<UNUM8> bytes = WireBytes(frame);
        Record whole;
        EXPECT_TRUE(Reads(whole, bytes)) << frame;
        bytes.pop_back();
        Record cut;
        EXPECT_FALSE(Reads(cut, bytes)) << frame;
    }
}

template <typename Record>
std::string Printed(const Record& record)
{
    testing::internal::CaptureStdout();
    record.Print();
    return testing::internal::GetCapturedStdout();
}
