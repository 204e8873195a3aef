#include "fallos.h"

#include <QDateTime>
#include <QDir>

#include <array>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

// AddressSanitizer reports crashes itself; its handler stays.
#if defined(__SANITIZE_ADDRESS__)
#define VRLN_CON_SANITIZADOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRLN_CON_SANITIZADOR 1
#endif
#endif

namespace plataforma {

namespace {

// Filled once at start; the handler only reads them.
char rutaFallo[4096] = {};
char cabeceraFallo[1024] = {};
size_t largoCabecera = 0;
bool falloInstalado = false;
// A stack of its own, so a stack overflow can still be reported. This, the signals and the handler go
// unused where AddressSanitizer keeps its own.
[[maybe_unused]] alignas(16) char pilaFallo[64 * 1024];

[[maybe_unused]] constexpr std::array kSenalesFallo{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

const char* nombreSenalFallo(int senal)
{
    switch (senal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "?";
    }
}

void escribirFallo(int fd, const char* texto, size_t largo)
{
    while (largo > 0) {
        const ssize_t n = ::write(fd, texto, largo);
        if (n <= 0)
            return;
        texto += n;
        largo -= static_cast<size_t>(n);
    }
}

void escribirFallo(int fd, const char* texto)
{
    escribirFallo(fd, texto, std::strlen(texto));
}

// Decimal digits without the C library's formatting, which may allocate.
void escribirNumeroFallo(int fd, long long n)
{
    char cifras[24];
    int i = sizeof cifras;
    const bool negativo = n < 0;
    unsigned long long u = negativo ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    do {
        cifras[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0 && i > 1);
    if (negativo)
        cifras[--i] = '-';
    escribirFallo(fd, cifras + i, sizeof cifras - static_cast<size_t>(i));
}

[[maybe_unused]] void alFallar(int senal, siginfo_t* info, void*)
{
    const int fd = ::open(rutaFallo, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        escribirFallo(fd, cabeceraFallo, largoCabecera);
        escribirFallo(fd, "Hora: ");
        escribirNumeroFallo(fd, static_cast<long long>(::time(nullptr)));
        escribirFallo(fd, " (segundos desde 1970, UTC)\nSeñal: ");
        escribirNumeroFallo(fd, senal);
        escribirFallo(fd, " (");
        escribirFallo(fd, nombreSenalFallo(senal));
        escribirFallo(fd, ")");
        // Only a fault the kernel raised has an address; one sent by another process has none.
        if (info && info->si_code > 0 && (senal == SIGSEGV || senal == SIGBUS)) {
            escribirFallo(fd, " en la dirección ");
            escribirNumeroFallo(fd, static_cast<long long>(reinterpret_cast<intptr_t>(info->si_addr)));
        }
        escribirFallo(fd, "\nHilo que falló: ");
        escribirNumeroFallo(fd, static_cast<long long>(::syscall(SYS_gettid)));
        escribirFallo(fd, "\n");
        void* marcos[64];
        const int n = ::backtrace(marcos, 64);
        ::backtrace_symbols_fd(marcos, n, fd);
        ::close(fd);
    }
    // Dies of the same signal as without this handler: pending until the handler returns (the
    // signal is blocked meanwhile), or raised again by the faulting instruction.
    ::signal(senal, SIG_DFL);
    ::raise(senal);
}

} // namespace

bool instalarInformeFallos(const QString& carpeta, const QString& version)
{
#ifdef VRLN_CON_SANITIZADOR
    Q_UNUSED(carpeta);
    Q_UNUSED(version);
    return false;
#else
    if (falloInstalado)
        return true;
    QDir().mkpath(carpeta);
    const QDateTime inicio = QDateTime::currentDateTime();
    const QByteArray ruta = QDir(carpeta).filePath(QStringLiteral("Vireluna-") + inicio.toString(QStringLiteral("yyyy-MM-dd-HHmmss"))
                                                   + QStringLiteral(".crash")).toLocal8Bit();
    const QByteArray cabecera = (QStringLiteral("Vireluna ") + version + QStringLiteral("\nProceso: ")
                                 + QString::number(::getpid()) + QStringLiteral("\nAbierta: ")
                                 + inicio.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\n')
                                    .toUtf8();
    if (ruta.size() >= static_cast<qsizetype>(sizeof rutaFallo) || cabecera.size() >= static_cast<qsizetype>(sizeof cabeceraFallo))
        return false;
    std::memcpy(rutaFallo, ruta.constData(), static_cast<size_t>(ruta.size()) + 1);
    std::memcpy(cabeceraFallo, cabecera.constData(), static_cast<size_t>(cabecera.size()));
    largoCabecera = static_cast<size_t>(cabecera.size());

    // The first backtrace() loads libgcc_s, which allocates: done here, never first in the handler.
    void* marcos[4];
    ::backtrace(marcos, 4);

    stack_t pila = {};
    pila.ss_sp = pilaFallo;
    pila.ss_size = sizeof pilaFallo;
    ::sigaltstack(&pila, nullptr);

    struct sigaction accion = {};
    accion.sa_sigaction = alFallar;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int senal : kSenalesFallo)
        ::sigaction(senal, &accion, nullptr);
    falloInstalado = true;
    return true;
#endif
}

QString archivoInformeFallos()
{
    return falloInstalado ? QString::fromLocal8Bit(rutaFallo) : QString();
}

} // namespace plataforma
