// Fuzz entry: every reader of records that come from the service or the download engine (pool
// folders and tracks, the resolved address, the engine's search and "resolve" output, stored track
// records and cache entries), with the rules a record must keep whatever arrived. libFuzzer with
// clang; the suite's corpus run (tests/support/correr_corpus.cpp) otherwise.
#include "app/servicio.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "catalogue/zenobra.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

namespace {

// A file name for disk: one component the file system takes, with a short extension.
void nombreSano(const Tema& t)
{
    const QString n = t.nombreArchivo();
    const QString ext = n.mid(n.lastIndexOf(u'.') + 1);
    if (n.isEmpty() || n.toUtf8().size() > 255 || n.contains(u'/') || n.contains(QChar(u'\0')) || n == u"."
        || n == u".." || ext.size() > 16 || !n.isValidUtf16())
        std::abort();
}

// An address the program would fetch or copy: the web, or (engine) a file of its own cache.
void direccionSana(const Direccion& d, bool archivoPermitido)
{
    if (!d.esOk())
        return;
    const QString esquema = d.url().scheme();
    if (esquema == u"http" || esquema == u"https") {
        if (d.url().host().isEmpty())
            std::abort();
    } else if (!(archivoPermitido && esquema == u"file")) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    const QJsonObject o = dic(bytes);
    for (const Tema& t : Catalogo::temasDe(o)) {
        if (t.id.isEmpty() || t.origen != Origen::pool)
            std::abort();
        nombreSano(t);
    }
    for (const CarpetaPool& c : Catalogo::carpetasDe(o)) {
        if (c.id.startsWith(QStringLiteral("@sep")))
            std::abort();
    }
    direccionSana(Catalogo::direccionDePool(200, o), false);

    const QString texto = QString::fromUtf8(bytes);
    for (const Tema& t : Zenobra::temasDeBusqueda(texto))
        nombreSano(t);
    direccionSana(Zenobra::direccionDeResolve(texto), true);

    if (const auto t = Tema::fromJson(o)) {
        nombreSano(*t);
        if (Tema::fromJson(t->toJson()) != t)
            std::abort();
    }
    if (const auto e = Descargas::EnCache::fromJson(QJsonValue(o))) {
        if (Descargas::EnCache::fromJson(QJsonValue(e->toJson())) != e)
            std::abort();
    }
    return 0;
}
