#include "custodia.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plataforma {

namespace {

constexpr char kMarca[] = "VRLN_CUSTODIA";

// The guardian runs before the program's own start (see siEsGuardian): system calls only.

// Appends the decimal digits of `n` at `p`; where the text ends.
char* conNumero(char* p, long n)
{
    char cifras[24];
    int k = 0;
    do {
        cifras[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (k > 0)
        *p++ = cifras[--k];
    return p;
}

// SIGKILL to every child this process has now (the run and the orphans it adopted), and to the
// group each leads.
void matarHijos()
{
    char ruta[64] = "/proc/self/task/";
    char* p = ruta + 16;
    p = conNumero(p, getpid());
    const char resto[] = "/children";
    for (const char c : resto)
        *p++ = c;
    const int fd = ::open(ruta, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char trozo[4096];
    long pid = 0;
    bool enNumero = false;
    const auto matar = [&] {
        if (enNumero && pid > 1) {
            ::kill(static_cast<pid_t>(-pid), SIGKILL);
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
        pid = 0;
        enNumero = false;
    };
    ssize_t n;
    while ((n = ::read(fd, trozo, sizeof trozo)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (trozo[i] >= '0' && trozo[i] <= '9') {
                pid = pid * 10 + (trozo[i] - '0');
                enNumero = true;
            } else {
                matar();
            }
        }
    }
    matar();
    ::close(fd);
}

[[noreturn]] void salirComo(bool termino, int estado)
{
    if (termino && WIFEXITED(estado))
        ::_exit(WEXITSTATUS(estado));
    // Ended by a signal, or cut short: the program sees the same as if the run had been killed.
    const int senal = termino && WIFSIGNALED(estado) ? WTERMSIG(estado) : SIGKILL;
    struct sigaction porDefecto = {};
    porDefecto.sa_handler = SIG_DFL;
    ::sigaction(senal, &porDefecto, nullptr);
    sigset_t una;
    sigemptyset(&una);
    sigaddset(&una, senal);
    ::sigprocmask(SIG_UNBLOCK, &una, nullptr);
    ::kill(::getpid(), senal);
    ::_exit(128 + senal);
}

// The guardian's life: starts the run, waits, and takes everything below it along when it ends.
[[noreturn]] void custodiar(char** argv, pid_t programa)
{
    sigset_t senales;
    sigset_t antes;
    sigemptyset(&senales);
    sigaddset(&senales, SIGCHLD);
    sigaddset(&senales, SIGTERM);
    sigaddset(&senales, SIGINT);
    sigaddset(&senales, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &senales, &antes);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // The parent-death signal came with the exec; the program may have died before it was asked for.
    if (::getppid() != programa)
        ::_exit(127);

    const pid_t guardian = ::getpid();
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        // The run itself: a group of its own, and gone if its guardian goes.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != guardian)
            ::_exit(127);
        ::sigprocmask(SIG_SETMASK, &antes, nullptr);
        ::execvp(argv[1], argv + 1);
        ::_exit(127);
    }
    if (hijo < 0)
        ::_exit(127);
    // Also from this side, so the group exists before the first kill of it, whichever runs first.
    ::setpgid(hijo, hijo);

    // The run's output is its own: the pipes end when the run and its children do.
    const int nulo = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nulo >= 0) {
        ::dup2(nulo, STDIN_FILENO);
        ::dup2(nulo, STDOUT_FILENO);
        ::dup2(nulo, STDERR_FILENO);
        if (nulo > STDERR_FILENO)
            ::close(nulo);
    }

    int estado = 0;
    bool termino = false;
    for (;;) {
        const int senal = ::sigwaitinfo(&senales, nullptr);
        if (senal == SIGCHLD) {
            int st = 0;
            pid_t r;
            while ((r = ::waitpid(-1, &st, WNOHANG)) > 0) {
                if (r == hijo) {
                    estado = st;
                    termino = true;
                }
            }
            if (termino)
                break;
        } else if (senal > 0) {
            break;
        }
    }

    // The run is over or is to end: whatever it started goes with it, also what left its group or
    // was orphaned on the way (those come here, to the subreaper).
    ::kill(-hijo, SIGKILL);
    for (;;) {
        matarHijos();
        int st = 0;
        const pid_t r = ::waitpid(-1, &st, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (r == hijo && !termino) {
            estado = st;
            termino = true;
        }
    }
    salirComo(termino, estado);
}

// A program started by custodiar() runs this before anything else of its own: with the marker in
// its environment it is the guardian, and never gets to its main().
__attribute__((constructor)) void siEsGuardian(int argc, char** argv, char** /*envp*/)
{
    const char* marca = ::getenv(kMarca);
    if (!marca || argc < 2)
        return;
    char* fin = nullptr;
    const long programa = std::strtol(marca, &fin, 10);
    ::unsetenv(kMarca);
    if (fin == marca || programa <= 0)
        ::_exit(127);
    custodiar(argv, static_cast<pid_t>(programa));
}

} // namespace

void custodiar(QProcess& proceso)
{
    const QString programa = proceso.program();
    const QStringList argumentos = proceso.arguments();
    // The guardian is this very program started again: it needs nothing installed beside it.
    proceso.setProgram(QStringLiteral("/proc/self/exe"));
    proceso.setArguments(QStringList{programa} + argumentos);
    QProcessEnvironment entorno = proceso.processEnvironment();
    if (entorno.isEmpty())
        entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kMarca), QString::number(QCoreApplication::applicationPid()));
    proceso.setProcessEnvironment(entorno);
    // Between fork and exec (Qt may start the child with vfork): a group of its own, and a signal
    // when the program dies, even by SIGKILL. Both survive the exec.
    proceso.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
}

void terminarCustodiado(qint64 pid)
{
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
}

} // namespace plataforma
