#pragma once

// Each test finds a device root of its own, below the one that scripts/isolate made, and the code under test as it is
// before its first call: the process-wide objects that a test built are destroyed after it.

/// Sets that up for the tests that follow, below `isolatedRoot`.
void StartEachTestAfresh(const char* isolatedRoot);
/// False when a test left a thread of the code under test running, which the tests after it would share.
bool AllTestsEndedClean();

/// For a test of what a process does only once, such as learning a value that it then keeps: true when the calling
/// test is the first of its process, which it may then go on as. Otherwise the call returns false, and the test returns
/// at once; once its fixture is gone, so that nothing of this process holds the device's ports, the test runs again
/// alone, in a process and on a device of its own, and fails unless it ran there and passed.
bool StartsItsProcess();
