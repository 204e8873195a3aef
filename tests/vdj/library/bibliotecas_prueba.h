#pragma once

// The libraries and the comparison the tests of the index's lists and searches against plain SQL
// share: each test reads a library into a new index of its own home.

#include "mirada.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "vdj/library/bibliotecavdj.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <memory>

namespace prueba {

// A library whose lists have ties to break (same artist and title in other letter cases, same
// date), tracks without artist or tempo, every kind of track (karaokes by flag, by extension and by
// a ".cdg" beside them), and files that are missing.
inline QString bibliotecaVariada(const QString& raiz)
{
    const QStringList artistas{QStringLiteral("Ana"), QStringLiteral("ana"), QString(), QStringLiteral("Bruno"),
                               QStringLiteral("Zoe"), QStringLiteral("Ávila"), QStringLiteral("bruno")};
    const QStringList titulos{QStringLiteral("Luna"), QStringLiteral("luna"), QStringLiteral("Sol"),
                              QStringLiteral("Mar y Sol"), QStringLiteral("Agua")};
    const QStringList extensiones{QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("cdg"),
                                  QStringLiteral("m4a"), QStringLiteral("mkv")};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
    for (int i = 0; i < 240; ++i) {
        const QString artista = artistas.at(i % artistas.size());
        const QString titulo = titulos.at((i / 7) % titulos.size());
        const QString ext = extensiones.at(i % extensiones.size());
        const QString nombre = QString::number(i) + u' ' + (artista.isEmpty() ? QStringLiteral("x") : artista)
            + QStringLiteral(" - ") + titulo;
        const QString ruta = raiz + QStringLiteral("/M/") + nombre + u'.' + ext;
        xml += "<Song FilePath=\"" + ruta.toUtf8() + "\" Flag=\"" + (i % 11 == 0 ? "32" : "0") + "\"><Tags Author=\""
            + artista.toUtf8() + "\" Title=\"" + titulo.toUtf8() + "\" Bpm=\"" + (i % 4 == 0 ? QByteArray("0") : QByteArray::number(90 + i % 13))
            + "\"/><Infos SongLength=\"200\" FirstSeen=\"" + QByteArray::number(1600000000 + (i % 17) * 10) + "\"/></Song>\n";
        if (i % 9 != 0)
            prueba::escribir(ruta, "a");
        if (ext == QStringLiteral("mp3") && i % 3 == 0)
            prueba::escribir(raiz + QStringLiteral("/M/") + nombre + QStringLiteral(".cdg"), "c");
    }
    xml += "</VirtualDJ_Database>\n";
    const QString archivo = raiz + QStringLiteral("/VirtualDJ/database.xml");
    prueba::escribir(archivo, xml);
    return archivo;
}

// A library large enough that the first letters typed find more tracks than the full-text table
// is asked for every time: most tracks have a word starting with "l" or "a" (both also first letters
// of the kinds' own words), two thirds have "mix", every kind of track, ties in every order. No file exists: nothing is
// checked, so every track counts as present until it is marked missing.
inline QString bibliotecaGrande(const QString& raiz, int n)
{
    const QStringList artistas{QStringLiteral("Lola"), QStringLiteral("luis"), QStringLiteral("Ana"), QString(),
                               QStringLiteral("Mara"), QStringLiteral("\u00C1vila"), QStringLiteral("Kiko")};
    const QStringList titulos{QStringLiteral("Luna"), QStringLiteral("luna"), QStringLiteral("Sol"),
                              QStringLiteral("Mar y Sol"), QStringLiteral("Agua"), QStringLiteral("Vino tinto"),
                              QStringLiteral("Lago")};
    const QStringList extensiones{QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("cdg"),
                                  QStringLiteral("m4a"), QStringLiteral("mkv")};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
    for (int i = 0; i < n; ++i) {
        const QString artista = artistas.at(i % artistas.size());
        const QString titulo = titulos.at((i / 7) % titulos.size()) + u' ' + QString::number(i % 13)
            + (i % 3 != 0 ? QStringLiteral(" Mix") : QString());
        const QString ruta = raiz + QStringLiteral("/M/") + QString::number(i) + u' ' + artista + QStringLiteral(" - ")
            + titulo + u'.' + extensiones.at(i % extensiones.size());
        xml += "<Song FilePath=\"" + ruta.toUtf8() + "\" Flag=\"" + (i % 11 == 0 ? "32" : "0") + "\"><Tags Author=\""
            + artista.toUtf8() + "\" Title=\"" + titulo.toUtf8() + "\" Bpm=\""
            + (i % 4 == 0 ? QByteArray("0") : QByteArray::number(90 + i % 13)) + "\"/><Infos SongLength=\"200\" FirstSeen=\""
            + QByteArray::number(1600000000 + (i % 17) * 10) + "\"/></Song>\n";
    }
    xml += "</VirtualDJ_Database>\n";
    const QString archivo = raiz + QStringLiteral("/VirtualDJ/database.xml");
    prueba::escribir(archivo, xml);
    return archivo;
}

// A new index in a home of its own, as each test starts with.
struct IndicePrueba
{
    std::unique_ptr<HogarTemporal> hogar;
    QString archivo;
    std::unique_ptr<BibliotecaVDJ> b;

    void abrir()
    {
        hogar = std::make_unique<HogarTemporal>();
        archivo = hogar->en(QStringLiteral("App/mi-virtualdj.sqlite"));
        b = BibliotecaVDJ::abrir(archivo, 50);
    }
    void cerrar()
    {
        b.reset();
        hogar.reset();
    }
    QString en(const QString& r) const { return hogar->en(r); }
};

// The large library read into the index, its order prepared, and enough tracks under "l" that the
// first letters typed take the program's own path.
inline void leerGrande(IndicePrueba& i, OrdenVDJ orden)
{
    const QString raiz = i.en(QStringLiteral("Grande"));
    QVERIFY(i.b->leer(FuenteVDJ{bibliotecaGrande(raiz, 8000), raiz}));
    i.b->prepararOrden(orden);
    Mirada m(i.archivo);
    QVERIFY(m.valor("SELECT count(*) FROM buscar WHERE buscar MATCH 'texto : (\"l\"*)'") > 4096);
}

// The searches a DJ types (one letter, the first letters of a word, a word, two words, nothing), in
// every list and with each of `limites`, answer what the plain SQL of the list answers.
inline void compararConSQL(BibliotecaVDJ& b, OrdenVDJ orden, const char* cuando, const QList<int>& limites,
                           int minimo)
{
    const QStringList textos{QStringLiteral("l"), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("mi"),
                             QStringLiteral("MIX"), QStringLiteral("lun"),
                             QStringLiteral("vino"), QStringLiteral("sol mar"), QStringLiteral("7"), QString()};
    // The plain SQL's order is total (ties broken by id), so its answer at any limit is the first
    // rows of its answer at the largest: asked once per search, not once per limit.
    int mayor = 0;
    for (const int limite : limites)
        mayor = (limite < 0 || mayor < 0) ? -1 : std::max(mayor, limite);
    int comparadas = 0;
    for (const FiltroVDJ filtro : todosLosFiltros()) {
        for (const bool sinKaraoke : {false, true}) {
            for (const QString& texto : textos) {
                const auto sql = b.buscar(texto, filtro, orden, mayor, sinKaraoke, std::nullopt, std::pair{-1.0, 1e9});
                for (const int limite : limites) {
                    const auto r = b.buscar(texto, filtro, orden, limite, sinKaraoke);
                    const QByteArray caso = (QLatin1String(cuando) + QStringLiteral(": ") + texto + QStringLiteral(" / ")
                                             + textoFiltro(filtro) + QStringLiteral(" / ") + QString::number(limite)
                                             + (sinKaraoke ? QStringLiteral(" sin karaoke") : QString()))
                                                .toUtf8();
                    QVERIFY2(r.total == sql.total, caso.constData());
                    QVERIFY2(r.pistas == (limite < 0 ? sql.pistas : sql.pistas.first(std::min<qsizetype>(limite, sql.pistas.size()))),
                             caso.constData());
                    comparadas += r.pistas.size();
                }
            }
        }
    }
    QVERIFY(comparadas > minimo);
}

} // namespace prueba
