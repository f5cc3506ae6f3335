// SPDX-License-Identifier: GPL-3.0-or-later
// The opening's reads through a memory mapping, and their end.
//
// The opening's check and first pass read the file through a mapping: no system call per
// page. Only on a local disk, where a read fails only with the machine. SQLite maps no more
// than the file's size at the start of each read and remaps after another connection's commit,
// so our own writers and the sqlite3 tool are safe; a program that ignores the locks and cuts
// the file short in place while it is mapped is not: the next read of a page past the new end
// raises SIGBUS, which would end the process.
//
// So while a thread's mapped pass lasts, a SIGBUS for an address that no longer has a page
// (BUS_ADRERR) is answered by mapping a page of zeros at that address, and the read is made
// again: it finds what a system call reading past the end of the file finds, and SQLite, which
// takes a page of zeros for what it is, reports the file damaged as it would without the
// mapping. Nothing jumps out of SQLite, whose state stays as its own code leaves it. The page
// of zeros replaces part of SQLite's mapping and goes with it when SQLite unmaps the file.
//
// In that pass the thread reads nothing through a mapping but the portfolio; any other SIGBUS,
// and any on another thread or outside the pass, goes on to the handler there was before, or
// ends the process as it would have.
#include "store/record_store_state.hpp"

#include <cassert>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace quillon {

namespace {

// The mapped passes under way on this thread. Static TLS, so that the handler reads it without
// a call that could allocate.
[[gnu::tls_model("initial-exec")]] thread_local int mappedPasses = 0;

struct sigaction previousBusAction {};
std::uintptr_t pageBytes = 4096;

void onBusError(int signal, siginfo_t* info, void* context) {
    if (mappedPasses > 0 && info->si_code == BUS_ADRERR) {
        void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(info->si_addr) &
                                             ~(pageBytes - 1));
        if (::mmap(page, pageBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            return; // the read is made again, on zeros
        }
    }
    if ((previousBusAction.sa_flags & SA_SIGINFO) != 0) {
        previousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
        previousBusAction.sa_handler(signal);
        return;
    }
    // The fault comes again as the read is made again, and ends the process as it would have.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
}

void guardMappedReads() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        pageBytes = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousBusAction);
    });
    ++mappedPasses;
}

} // namespace

// A file larger than the mapping is read with system calls all through: mapped, its first
// kOpeningMapBytes would stay resident until the pass ends (a 100,000-loan portfolio held
// 250 MiB more at its peak) for a sixth off its listing.
void RecordStoreState::mapForOpening() {
    assert(holds());
    assert(reading() == ReadingState::Idle && !mapped && cursor == 0 &&
           "the mapping starts with the opening, before its first read");
    std::int64_t bytes = 0;
    if (!file.isOnLocalDisk() || !file.size(bytes).ok() || bytes > RecordStore::kOpeningMapBytes) {
        return;
    }
    // Guarded before the first mapped read.
    guardMappedReads();
    if (db.exec(("PRAGMA mmap_size = " + std::to_string(RecordStore::kOpeningMapBytes)).c_str()) ==
        SQLITE_OK) {
        mapped = true;
    } else {
        --mappedPasses;
    }
}

// The rest of the session reads with system calls, whose failures are errors to report.
// From here SQLite fetches no page through the mapping; a page that a scan still stepping
// in a transaction holds stays in use until the scan moves past it, unguarded (the opening
// ends its scan before anything that ends the mapping).
void RecordStoreState::endMapping() {
    if (mapped) {
        db.exec("PRAGMA mmap_size = 0");
        mapped = false;
        --mappedPasses;
    }
}

// The connection is closed, and the mapping with it.
void RecordStoreState::closeMapping() {
    assert(!db && "the mapping lasts as long as the connection");
    if (mapped) {
        mapped = false;
        --mappedPasses;
    }
}

} // namespace quillon
