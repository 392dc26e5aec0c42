// zarnbeg.cpp: the parameter reader. Reads datfil/zarn.beg once into wellpar, plotpar, clrref and
// kprlv, opens the trace when the first line asks for it, and reports a failure both in the trace
// and in one line on stderr, keeping the first such line in zarnerr for the window; the program
// then goes on with the values read so far.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zarn.h"

wellpar_t wellpar;
plotpar_t plotpar;
uint32_t clrref[6];
int32_t kprlv;
char zarnerr[200];

static const char parfil[] = "datfil/zarn.beg";
static FILE* fpin;      // the parameter stream, left open for the whole run
static char line[81];   // the current line, or an 80-character piece of a longer one
static int nread;       // count of the last formatted read
static int nclr;        // number of colour lines
static int r, g, b;     // components of the current colour line, as read
static int iclr;        // index of the current colour line
static int nlast;       // characters stored by the last wtrdfil call
static int nlf, ncol;   // line feeds read so far, characters read since the last one
static int iline, icol; // physical line of the current piece, characters of it before the piece

// Reads the next line (at most 80 characters, line feed kept) into buf[81]; -1 at end of stream.
// A carriage return is dropped and the byte 0x1A ends the file, as a Windows text stream reads.
int wtrdfil(FILE* stream, char* buf) {
  int i = 0;
  while (i < 80) {
    int c = getc(stream);
    if (c == '\r') continue;
    if (c == 0x1A) ungetc(c, stream); // stays the end for every later read
    if (c == EOF || c == 0x1A) {
      nlast = i;
      return -1;
    }
    buf[i++] = (char)c;
    if (c == '\n') break;
  }
  buf[i] = 0;
  nlast = i;
  return 0;
}

// Writes one stderr line and keeps it, without its "zarn: ", in zarnerr when it is the first.
__attribute__((format(printf, 1, 2))) static void failline(const char* fmt, ...) {
  char msg[sizeof zarnerr];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(msg, sizeof msg, fmt, ap);
  va_end(ap);
  if (!zarnerr[0]) memcpy(zarnerr, msg, sizeof zarnerr);
  fprintf(stderr, "zarn: %s\n", msg);
}

// Writes one stderr line about the current line of the parameter file.
__attribute__((format(printf, 1, 2))) static void errline(const char* fmt, ...) {
  char msg[sizeof zarnerr];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(msg, sizeof msg, fmt, ap);
  va_end(ap);
  failline("%s:%d: %s", parfil, iline, msg);
}

// What a file that is not a regular one is, as the refusal names it.
static const char* filekind(mode_t m) {
  if (S_ISDIR(m)) return "a directory";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISCHR(m)) return "a character device";
  if (S_ISBLK(m)) return "a block device";
  if (S_ISSOCK(m)) return "a socket";
  return "an unknown kind of file";
}

// Opens the parameter file for reading when it is a regular file; null after the message.
// NOTE: opened without blocking, so that a FIFO without a writer returns at once, and checked on
// the open descriptor, so that nothing can swap the file between the check and the read; the
// price is that a device's open is run before the device is refused.
static FILE* paropen(void) {
  int fd = open(parfil, O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    failline("cannot open %s: %s", parfil, strerror(errno));
    return nullptr;
  }
  struct stat st;
  FILE* f = nullptr;
  if (fstat(fd, &st) != 0)
    failline("cannot open %s: %s", parfil, strerror(errno));
  else if (!S_ISREG(st.st_mode))
    failline("cannot open %s: it is %s, not a regular file", parfil, filekind(st.st_mode));
  else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || !(f = fdopen(fd, "r")))
    failline("cannot open %s: %s", parfil, strerror(errno));
  if (!f) close(fd);
  return f;
}

// Reads the next piece of the file into line, counting physical lines; -1 after the messages.
static int rdline(const char* tag) {
  iline = nlf + 1;
  icol = ncol;
  if (wtrdfil(fpin, line) == 0) {
    bool lf = line[nlast - 1] == '\n';
    nlf += lf;
    ncol = lf ? 0 : ncol + nlast;
    return 0;
  }
  int err = errno;
  if (tag) trcfail("%s trouble from wtrdfil\n", tag);
  if (ferror(fpin))
    errline("line cannot be read (%s)", strerror(err));
  else if (!feof(fpin))
    errline("line cannot be read (a Ctrl-Z byte, 0x1A, ends the file here)");
  else if (icol + nlast > 0)
    errline("line cannot be read (end of file before its line feed)");
  else if (iline > 1)
    errline("line cannot be read (the file ends after line %d)", iline - 1);
  else
    errline("line cannot be read (the file is empty)");
  return -1;
}

// Reports a line that gave nread values instead of n, in the trace and on stderr. Returns -1.
static int badcount(int n, const char* tag) {
  if (tag) trcfail("%s trouble nread= %d\n", tag, nread);
  char found[32], at[96] = "";
  if (nread < 0)
    snprintf(found, sizeof found, "a blank line");
  else
    snprintf(found, sizeof found, "%d", nread);
  if (icol > 0)
    snprintf(at, sizeof at, " (in the part after character %d: a line is read in pieces of 80)",
             icol);
  errline("expected %d number%s, found %s%s", n, n == 1 ? "" : "s", found, at);
  return -1;
}

// sscanf for formats of "%d" and blanks, same count, but a value beyond the int range saturates.
static int scand(const char* s, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = 0;
  for (const char* f = fmt; *f; f++) {
    while (isspace((unsigned char)*s)) s++;
    if (*f == ' ') continue;
    f++; // the 'd' of "%d"
    if (!*s) {
      if (n == 0) n = -1;
      break;
    }
    bool neg = *s == '-';
    if (*s == '+' || *s == '-') s++;
    if (!isdigit((unsigned char)*s)) break;
    int64_t v = 0;
    for (; isdigit((unsigned char)*s); s++) v = std::min(v * 10 + (*s - '0'), (int64_t)1 << 31);
    *va_arg(ap, int32_t*) = neg ? (int32_t)-v : (int32_t)std::min(v, (int64_t)INT32_MAX);
    n++;
  }
  va_end(ap);
  return n;
}

// Reads datfil/zarn.beg into the records; 0 when every line was read, -1 at the first failure.
int zarnbeg(void) {
  // A stream left by an earlier call is closed first (the program calls this once, a fuzzer often).
  if (fpin) fclose(fpin);
  nlf = ncol = 0;
  zarnerr[0] = trcerr[0] = 0;
  fpin = paropen();
  if (!fpin) return -1;

  if (rdline(nullptr) != 0) return -1;
  nread = scand(line, "%d", &kprlv);
  if (nread != 1) return badcount(1, nullptr);
  // NOTE: without the trace (trcopen has said why) the file is still read, every line dropped.
  if (kprlv > 5 && trcopen() == 0) {
    trcline(" ZARNBEG STARTING\n");
    trcline("ZARNBEG: starting fpout kprlv= %d\n", kprlv);
  }

  wellpar_t& w = wellpar;
  if (rdline("ZARNBEG:0") != 0) return -1;
  nread = sscanf(line, "%lf %lf %lf %lf %lf %lf %lf ", &w.uu0, &w.ww0, &w.ss0, &w.el[0], &w.eu[0],
                 &w.el[1], &w.eu[1]);
  if (nread != 7) return badcount(7, "ZARNBEG:1");
  trcline("ZARNBEG:1 uu0..eu[1]= %f %f %f %f %f %f %f \n", w.uu0, w.ww0, w.ss0, w.el[0], w.eu[0],
          w.el[1], w.eu[1]);

  plotpar_t& p = plotpar;
  if (rdline("ZARNBEG:1") != 0) return -1;
  nread = sscanf(line, "%lf %lf %lf %lf ", &p.xsc, &p.yscp, &p.ysce, &p.yscp2);
  if (nread != 4) return badcount(4, "ZARNBEG:1");
  trcline("ZARNBEG xsc,yscp,ysce,yscp2= %f %f %f %f \n", p.xsc, p.yscp, p.ysce, p.yscp2);

  if (rdline("ZARNBEG:2") != 0) return -1;
  nread = sscanf(line, "%lf %lf %lf ", &w.pi, &w.dph, &w.tol);
  if (nread != 3) return badcount(3, "ZARNBEG:2");
  trcline("ZARNBEG pi,dph,tol= %f %f %f \n", w.pi, w.dph, w.tol);
  w.dph = (w.pi * w.dph) * 0.005555555555555555;

  if (rdline("ZARNBEG:4") != 0) return -1;
  nread = scand(line, "%d %d %d %d %d ", &p.ix0p, &p.iy0e, &p.iy0psi, &p.iy0pri, &p.iy0psq);
  if (nread != 5) return badcount(5, "ZARNBEG:4");
  trcline("ZARNBEG ix0p,iy0e,iy0psi,iy0pri,iy0psq=%d %d %d %d %d\n", p.ix0p, p.iy0e, p.iy0psi,
          p.iy0pri, p.iy0psq);

  if (rdline("ZARNBEG:5") != 0) return -1;
  nread = scand(line, "%d %d %d %d %d", &p.nstp, &p.boxsiz, &p.dxp, &p.nxp, &p.ndel);
  if (nread != 5) return badcount(5, "ZARNBEG:5");
  trcline("ZARNBEG nstp,boxsiz,dxp,nxp,ndel= %d %d %d %d %d\n", p.nstp, p.boxsiz, p.dxp, p.nxp,
          p.ndel);

  if (rdline("ZARNBEG:6a") != 0) return -1;
  nread = scand(line, "%d ", &nclr);
  if (nread != 1) return badcount(1, "ZARNBEG:6a");
  trcline("ZARNBEG nclr= %d\n", nclr);

  for (iclr = 0; iclr < nclr; iclr++) {
    if (rdline("ZARNBEG:6b") != 0) return -1;
    nread = scand(line, "%d %d %d", &r, &g, &b);
    if (nread != 3) return badcount(3, "ZARNBEG:6a");
    trcline("ZARNBEG iclr,r,g,b= %d %d %d %d\n", iclr, r, g, b);
    if (iclr < 6)
      clrref[iclr] = (uint32_t)(r & 255) | (uint32_t)(g & 255) << 8 | (uint32_t)(b & 255) << 16;
  }
  trcline("ZARNBEG clrref= %d %d %d %d %d %d\n", (int)clrref[0], (int)clrref[1], (int)clrref[2],
          (int)clrref[3], (int)clrref[4], (int)clrref[5]);

  if (rdline("ZARNBEG:7") != 0) return -1;
  nread = scand(line, "%d", &kprlv);
  if (nread != 1) return badcount(1, "ZARNBEG:7");
  trcline("ZARNPBEG:7 start main kprlv= %d\n", kprlv);
  return 0;
}
