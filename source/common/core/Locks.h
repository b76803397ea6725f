#pragma once

#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/recursive_mutex.hpp>

using CLock = boost::unique_lock<boost::mutex>;
using CRecursiveLock = boost::unique_lock<boost::recursive_mutex>;
