// Fuzz entry: the readers of the program's own state files, one chosen by the first byte: the
// likes, the playlists, the imported crates, the sets, the deck queue, the downloads' index, their
// records and the listening cache, and the waveforms. Whatever a file holds, what is read of it
// writes back to a file that reads the same and whole. libFuzzer with clang; the suite's corpus run
// (tests/support/correr_corpus.cpp) otherwise.
#include "recorrido.h"

#include "catalogue/descargas.h"
#include "console/ondas.h"
#include "playlists/cratelocal.h"
#include "playlists/misplaylists.h"
#include "services/megusta.h"
#include "sets/missets.h"
#include "vdj/bridge/colavdj.h"

namespace {

using fuzz::exigir;

template <typename D>
void vueltaDisco(const QByteArray& bytes)
{
    bool entero = false;
    const D leido = D::leer(bytes, &entero);
    bool otraVez = false;
    exigir(D::leer(leido.codificar(), &otraVez) == leido);
    exigir(otraVez);
}

void sets(const QByteArray& bytes)
{
    const QList<SetSigmix> leidos = MisSets::leer(bytes);
    bool entero = false;
    exigir(MisSets::leer(MisSets::codificar(leidos), &entero) == leidos);
    exigir(entero);
}

void cola(const QByteArray& bytes)
{
    bool entero = false;
    const ColaVDJ::Leido leido = ColaVDJ::leer(bytes, &entero);
    exigir(leido.legible || leido.temas.isEmpty());
    QJsonArray lista;
    for (const Tema& t : leido.temas)
        lista.append(t.toJson());
    bool otraVez = false;
    const ColaVDJ::Leido vuelta = ColaVDJ::leer(QJsonDocument(lista).toJson(QJsonDocument::Compact), &otraVez);
    exigir(otraVez && vuelta.legible && vuelta.temas == leido.temas);
}

void descargas(const QByteArray& bytes)
{
    Descargas::leerRutas(bytes);
    if (const auto f = Descargas::leerFichas(bytes)) {
        for (auto it = f->fichas.cbegin(); it != f->fichas.cend(); ++it)
            exigir(!f->crudas.contains(it.key()));
        for (const QString& punto : f->montajes)
            exigir(punto.startsWith(u'/'));
    }
    for (const Descargas::EnCache& e : Descargas::leerCache(bytes))
        exigir(Descargas::EnCache::fromJson(QJsonValue(e.toJson())) == e);
}

void ondas(const QByteArray& bytes)
{
    if (const auto o = Ondas::deBytes(bytes)) {
        exigir(!o->vacia() && o->medios.size() == o->count() && o->agudos.size() == o->count());
        exigir(Ondas::deBytes(Ondas::aBytes(*o)) == o);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const fuzz::Entrada e = fuzz::entrada(datos, tamano, 7);
    switch (e.lector) {
    case 0: vueltaDisco<MeGusta::Disco>(e.bytes); break;
    case 1: vueltaDisco<MisPlaylists::Disco>(e.bytes); break;
    case 2: CrateLocal::lista(e.bytes); break;
    case 3: sets(e.bytes); break;
    case 4: cola(e.bytes); break;
    case 5: descargas(e.bytes); break;
    default: ondas(e.bytes);
    }
    return 0;
}
