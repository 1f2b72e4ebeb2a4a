// Preloaded into the program whose cost is counted. It sits in front of
// malloc and its kin (bytes allocated, the peak of live heap), of libzip's
// entry opening (how often each pack entry is read), of libjpeg's start
// of decoding (how often each picture is decoded) and of thread creation
// (how many threads a path starts), and writes what a
// section cost as "section count value" lines to $TIMPA_COST_OUT. Under
// callgrind the same marks switch instrumentation on and off and dump the
// section's instructions. Nothing here allocates through malloc: its own
// work must not move its own counts.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#ifdef TIMPA_COST_CALLGRIND
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

// clang-format off: jpeglib.h needs FILE and size_t declared before it
#include <jpeglib.h>
// clang-format on

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);
extern void __libc_free(void*);

// --- the heap ---------------------------------------------------------------

static long long live, peakProcess, peakSection, allocated, allocations;

static void lift(long long* peak, long long now) {
  long long seen = __atomic_load_n(peak, __ATOMIC_RELAXED);
  while (now > seen && !__atomic_compare_exchange_n(peak, &seen, now, 1, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
  }
}

static void* took(void* p) {
  if (!p) return p;
  const long long n = (long long)malloc_usable_size(p);
  const long long now = __atomic_add_fetch(&live, n, __ATOMIC_RELAXED) ;
  __atomic_add_fetch(&allocated, n, __ATOMIC_RELAXED);
  __atomic_add_fetch(&allocations, 1, __ATOMIC_RELAXED);
  lift(&peakProcess, now);
  lift(&peakSection, now);
  return p;
}

static void gave(void* p) {
  if (p) __atomic_sub_fetch(&live, (long long)malloc_usable_size(p), __ATOMIC_RELAXED);
}

void* malloc(size_t n) { return took(__libc_malloc(n)); }
void* calloc(size_t n, size_t m) { return took(__libc_calloc(n, m)); }
void free(void* p) {
  gave(p);
  __libc_free(p);
}
void* realloc(void* p, size_t n) {
  if (!p) return malloc(n);
  if (n == 0) {
    free(p);
    return NULL;
  }
  const long long before = (long long)malloc_usable_size(p);
  void* q = __libc_realloc(p, n);
  if (!q) return q;
  __atomic_sub_fetch(&live, before, __ATOMIC_RELAXED);
  return took(q);
}
void* memalign(size_t a, size_t n) { return took(__libc_memalign(a, n)); }
void* aligned_alloc(size_t a, size_t n) { return took(__libc_memalign(a, n)); }
void* valloc(size_t n) { return took(__libc_memalign((size_t)sysconf(_SC_PAGESIZE), n)); }
int posix_memalign(void** out, size_t a, size_t n) {
  void* p = __libc_memalign(a, n);
  if (!p) return 12;  // ENOMEM
  *out = took(p);
  return 0;
}

// --- entries read and pictures decoded --------------------------------------

enum { kMaxKinds = 512, kNameBytes = 64 };

struct Kind {
  char name[kNameBytes];
  long count;
};

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static struct Kind entries[kMaxKinds], pictures[kMaxKinds];
static int entryKinds, pictureKinds;

static void tally(struct Kind* kinds, int* used, const char* name) {
  pthread_mutex_lock(&lock);
  int i = 0;
  while (i < *used && strncmp(kinds[i].name, name, kNameBytes - 1) != 0) ++i;
  if (i == *used && *used < kMaxKinds) {
    strncpy(kinds[i].name, name, kNameBytes - 1);
    ++*used;
  }
  if (i < kMaxKinds) ++kinds[i].count;
  pthread_mutex_unlock(&lock);
}

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

zip_file_t* zip_fopen_index(zip_t* archive, uint64_t index, uint32_t flags) {
  static zip_file_t* (*real)(zip_t*, uint64_t, uint32_t);
  static const char* (*nameOf)(zip_t*, uint64_t, uint32_t);
  if (!real) {
    *(void**)&real = dlsym(RTLD_NEXT, "zip_fopen_index");
    *(void**)&nameOf = dlsym(RTLD_NEXT, "zip_get_name");
  }
  const char* name = nameOf ? nameOf(archive, index, 0) : NULL;
  tally(entries, &entryKinds, name ? name : "?");
  return real(archive, index, flags);
}

// A picture is known by the compressed data left after its header, which
// no two different pictures share; its first few kilobytes and their length
// are enough.
boolean jpeg_start_decompress(j_decompress_ptr cinfo) {
  static boolean (*real)(j_decompress_ptr);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "jpeg_start_decompress");
  uint64_t h = 1469598103934665603ull;
  if (cinfo->src && cinfo->src->next_input_byte) {
    const size_t n = cinfo->src->bytes_in_buffer < 4096 ? cinfo->src->bytes_in_buffer : 4096;
    for (size_t i = 0; i < n; ++i) h = (h ^ cinfo->src->next_input_byte[i]) * 1099511628211ull;
    h ^= cinfo->src->bytes_in_buffer;
  }
  char name[kNameBytes];
  snprintf(name, sizeof name, "%ux%u:%016llx", cinfo->image_width, cinfo->image_height, (unsigned long long)h);
  tally(pictures, &pictureKinds, name);
  return real(cinfo);
}

// Qt draws some pictures on worker threads it starts as it needs them; a
// path that starts none draws on its own thread alone.
static long threadsStarted;

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*run)(void*), void* arg) {
  static int (*real)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "pthread_create");
  __atomic_add_fetch(&threadsStarted, 1, __ATOMIC_RELAXED);
  return real(thread, attr, run, arg);
}

// Pages the game asks for in one call are first touched all the same,
// though no fault counts them.
static long pagesPopulated;

int madvise(void* addr, size_t length, int advice) {
  static int (*real)(void*, size_t, int);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "madvise");
  const int result = real(addr, length, advice);
  if (result == 0 && advice == MADV_POPULATE_WRITE)
    __atomic_add_fetch(&pagesPopulated, (long)((length + 4095) / 4096), __ATOMIC_RELAXED);
  return result;
}

// --- sections -----------------------------------------------------------------

struct Snapshot {
  long long allocated, allocations, live;
  long minflt, populated, threads;
  long entries[kMaxKinds], pictures[kMaxKinds];
};

static struct Snapshot atStart;

static long minorFaults(void) {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

static long peakResidentKb(void) {
  char text[4096];
  const int fd = open("/proc/self/status", O_RDONLY);
  if (fd < 0) return -1;
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return -1;
  text[n] = 0;
  const char* at = strstr(text, "VmHWM:");
  return at ? strtol(at + 6, NULL, 10) : -1;
}

static void snapshot(struct Snapshot* s) {
  s->allocated = __atomic_load_n(&allocated, __ATOMIC_RELAXED);
  s->allocations = __atomic_load_n(&allocations, __ATOMIC_RELAXED);
  s->live = __atomic_load_n(&live, __ATOMIC_RELAXED);
  s->minflt = minorFaults();
  s->populated = __atomic_load_n(&pagesPopulated, __ATOMIC_RELAXED);
  s->threads = __atomic_load_n(&threadsStarted, __ATOMIC_RELAXED);
  pthread_mutex_lock(&lock);
  for (int i = 0; i < kMaxKinds; ++i) {
    s->entries[i] = entries[i].count;
    s->pictures[i] = pictures[i].count;
  }
  pthread_mutex_unlock(&lock);
}

static void say(int fd, const char* section, const char* count, long long value) {
  char line[256];
  const int n = snprintf(line, sizeof line, "%s %s %lld\n", section, count, value);
  // A program may have closed its output by the time it exits.
  if (n > 0 && write(fd, line, (size_t)n) < 0) return;
}

// Totals, how many were read or decoded more than once, and each by name.
static void sayKinds(int fd, const char* section, const char* what, const struct Kind* kinds, int used,
                     const long* before) {
  long total = 0, again = 0;
  char count[kNameBytes + 32];
  for (int i = 0; i < used; ++i) {
    const long n = kinds[i].count - before[i];
    if (n <= 0) continue;
    total += n;
    again += n - 1;
    snprintf(count, sizeof count, "%s:%s", what, kinds[i].name);
    say(fd, section, count, n);
  }
  snprintf(count, sizeof count, "%s", what);
  say(fd, section, count, total);
  snprintf(count, sizeof count, "%s_again", what);
  say(fd, section, count, again);
}

void timpa_cost_begin(const char* section) {
  (void)section;
  snapshot(&atStart);
  __atomic_store_n(&peakSection, atStart.live, __ATOMIC_RELAXED);
  CALLGRIND_START_INSTRUMENTATION;
}

// A section from the start of the process: nothing before it is left out.
void timpa_cost_begin_at_start(const char* section) {
  (void)section;
  memset(&atStart, 0, sizeof atStart);
  CALLGRIND_START_INSTRUMENTATION;
}

void timpa_cost_end(const char* section) {
  CALLGRIND_DUMP_STATS_AT(section);
  CALLGRIND_STOP_INSTRUMENTATION;
  struct Snapshot now;
  snapshot(&now);
  const char* path = getenv("TIMPA_COST_OUT");
  const int fd = path && *path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : 1;
  if (fd < 0) _exit(3);
  say(fd, section, "alloc_bytes", now.allocated - atStart.allocated);
  say(fd, section, "allocs", now.allocations - atStart.allocations);
  say(fd, section, "peak_heap", __atomic_load_n(&peakSection, __ATOMIC_RELAXED) - atStart.live);
  say(fd, section, "peak_heap_process", __atomic_load_n(&peakProcess, __ATOMIC_RELAXED));
  say(fd, section, "minflt", now.minflt - atStart.minflt);
  say(fd, section, "pages_populated", now.populated - atStart.populated);
  say(fd, section, "threads_started", now.threads - atStart.threads);
  say(fd, section, "peak_rss_kb", peakResidentKb());
  sayKinds(fd, section, "entry_reads", entries, entryKinds, atStart.entries);
  sayKinds(fd, section, "pictures_decoded", pictures, pictureKinds, atStart.pictures);
  if (fd != 1) close(fd);
}

// A program that knows nothing of sections ($TIMPA_COST_WHOLE names it) is
// one section, from its start to its exit.
static const char* whole;

__attribute__((constructor(101))) static void startWhole(void) {
  whole = getenv("TIMPA_COST_WHOLE");
  if (whole && *whole) timpa_cost_begin_at_start(whole);
}

__attribute__((destructor(101))) static void endWhole(void) {
  if (whole && *whole) timpa_cost_end(whole);
}
