#include "sets/escritorvdj.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/enfondo.h"
#include "catalogue/descargas.h"
#include "sets/missets.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QString kPrefijo = QStringLiteral("Sigmix - ");

bool esSaltoDeLinea(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

// A character XML 1.0 cannot hold in any form (a surrogate is checked as part of a pair).
bool fueraDeXML(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// An attribute value: the four characters that would end or open markup as entities, line breaks and
// tabs as character references (a parser would fold them to spaces), and what XML cannot hold at
// all left out; `entero` turns false when something was.
QString atributo(const QString& s, bool* entero = nullptr)
{
    QString r;
    r.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            r += c;
            r += s.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case u'&':
            r += QStringLiteral("&amp;");
            continue;
        case u'"':
            r += QStringLiteral("&quot;");
            continue;
        case u'<':
            r += QStringLiteral("&lt;");
            continue;
        case u'>':
            r += QStringLiteral("&gt;");
            continue;
        case u'\n':
            r += QStringLiteral("&#10;");
            continue;
        case u'\r':
            r += QStringLiteral("&#13;");
            continue;
        case u'\t':
            r += QStringLiteral("&#9;");
            continue;
        default:
            break;
        }
        if (c.isSurrogate() || fueraDeXML(c.unicode())) {
            if (entero)
                *entero = false;
            continue;
        }
        r += c;
    }
    return r;
}

// A path written otherwise would name another file: such an entry stays out of the list.
bool cabeEnLista(const PistaSet& p)
{
    bool entero = true;
    atributo(p.ruta, &entero);
    return entero;
}

bool cabeEnM3U(const PistaSet& p)
{
    for (qsizetype i = 0; i < p.ruta.size(); ++i) {
        const QChar c = p.ruta.at(i);
        if (esSaltoDeLinea(c.unicode()))
            return false;
        // A lone half of a pair has no UTF-8 form.
        if (c.isHighSurrogate() && i + 1 < p.ruta.size() && p.ruta.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// One playlist line: a line break in a title would start another.
QString enUnaLinea(QString s)
{
    for (QChar& c : s) {
        if (esSaltoDeLinea(c.unicode()) || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85))
            c = u' ';
    }
    return s;
}

// "%.1f" and "%.3f" with a point, whatever the user's locale.
QString fijo(double v, int decimales)
{
    char b[48];
    const double acotado = std::isfinite(v) ? std::clamp(v, -1e15, 1e15) : 0.0;
    const auto r = std::to_chars(b, b + sizeof b, acotado, std::chars_format::fixed, decimales);
    return QString::fromLatin1(b, r.ptr - b);
}

bool tomado(const QString& nombre, const QStringList& deOtros)
{
    return deOtros.contains(nombre, Qt::CaseInsensitive);
}

// An earlier name the set may be removed under: one file name, never a path.
bool esNombreDeArchivo(const QString& nombre)
{
    return !nombre.isEmpty() && !nombre.contains(u'/') && !nombre.contains(QChar(0));
}

QList<PistaSet> filtrar(const QList<PistaSet>& pistas, bool (*cabe)(const PistaSet&))
{
    QList<PistaSet> r;
    std::copy_if(pistas.cbegin(), pistas.cend(), std::back_inserter(r), cabe);
    return r;
}

// VirtualDJ's list of lists: the name appended when missing, an earlier name taken out. Written only
// when it changed; a failure costs only the order of the lists.
void ponerEnOrden(const QString& archivo, const QString& nombre, const std::optional<QString>& viejo)
{
    QStringList lineas;
    if (const auto bytes = leerArchivo(archivo))
        lineas = QString::fromUtf8(*bytes).split(u'\n', Qt::SkipEmptyParts);
    bool cambio = viejo && lineas.removeAll(*viejo) > 0;
    if (!lineas.contains(nombre)) {
        lineas.append(nombre);
        cambio = true;
    }
    if (cambio && !guardarArchivo(archivo, (lineas.join(u'\n') + u'\n').toUtf8(), false))
        anotar(QStringLiteral("Set a VirtualDJ: no se pudo escribir ") + archivo + QStringLiteral(": ")
               + errorAlGuardar());
}

} // namespace

namespace EscritorVDJ {

QString limpio(const QString& nombre)
{
    return Descargas::nombreLimpio(nombre);
}

QString nombreExport(const SetSigmix& set, const QStringList& deOtros)
{
    const QString base = kPrefijo + limpio(set.nombre);
    if (!tomado(base, deOtros))
        return base;
    // The set keeps the numbered name it went in under before, while nobody else holds it.
    if (set.enVDJ && !tomado(*set.enVDJ, deOtros) && set.enVDJ->startsWith(base + u' ', Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = set.enVDJ->mid(base.size() + 1).toInt(&ok);
        if (ok && n >= 2 && set.enVDJ->endsWith(QString::number(n)))
            return *set.enVDJ;
    }
    for (int n = 2;; ++n) {
        const QString candidato = base + u' ' + QString::number(n);
        if (!tomado(candidato, deOtros))
            return candidato;
    }
}

QString vdjfolder(const QList<PistaSet>& pistas)
{
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualFolder noDuplicates=\"no\">\n");
    qsizetype idx = 0;
    for (const PistaSet& p : pistas) {
        if (!cabeEnLista(p))
            continue;
        const QFileInfo info(p.ruta);
        t += QStringLiteral("\t<song path=\"") + atributo(p.ruta) + QStringLiteral("\" size=\"")
            + QString::number(info.exists() ? info.size() : 0) + QStringLiteral("\" songlength=\"")
            + fijo(p.duracion, 1) + u'"';
        if (p.bpm > 0)
            t += QStringLiteral(" bpm=\"") + fijo(p.bpm, 3) + u'"';
        if (!p.key.isEmpty())
            t += QStringLiteral(" key=\"") + atributo(p.key) + u'"';
        t += QStringLiteral(" artist=\"") + atributo(p.artista) + QStringLiteral("\" title=\"") + atributo(p.titulo)
            + QStringLiteral("\" idx=\"") + QString::number(idx++) + QStringLiteral("\" />\n");
    }
    return t + QStringLiteral("</VirtualFolder>\n");
}

QString m3u(const QList<PistaSet>& pistas)
{
    QString t = QStringLiteral("#EXTM3U\n");
    for (const PistaSet& p : pistas) {
        if (!cabeEnM3U(p))
            continue;
        const QString nombre = p.artista.isEmpty() ? p.titulo : p.artista + QStringLiteral(" - ") + p.titulo;
        t += QStringLiteral("#EXTINF:") + QString::number(Mezcla::redondear(p.duracion)) + u',' + enUnaLinea(nombre)
            + u'\n' + p.ruta + u'\n';
    }
    return t;
}

Resultado escribir(const SetSigmix& set, const QStringList& deOtros, const std::optional<QStringList>& carpetas)
{
    // Two sends at once would read and write the same "order" files.
    static QMutex cerrojo;
    QMutexLocker l(&cerrojo);

    Resultado r;
    // A file on a disk that is not plugged in stays: VirtualDJ finds it when the disk is back.
    QList<PistaSet> quedan;
    for (const PistaSet& p : set.pistas) {
        if (QFileInfo::exists(p.ruta) || !MiVirtualDJ::montado(p.ruta))
            quedan.append(p);
    }
    if (quedan.isEmpty()) {
        r.faltan = static_cast<int>(set.pistas.size());
        return r;
    }
    r.nombre = nombreExport(set, deOtros);
    // The list of an earlier name goes, unless another set went in under that name since.
    std::optional<QString> viejo;
    if (set.enVDJ && *set.enVDJ != r.nombre && esNombreDeArchivo(*set.enVDJ) && !tomado(*set.enVDJ, deOtros))
        viejo = set.enVDJ;
    const QList<PistaSet> enLista = filtrar(quedan, cabeEnLista);
    const QList<PistaSet> enM3U = filtrar(quedan, cabeEnM3U);

    qsizetype escritas = quedan.size();
    for (const QString& casa : carpetas.value_or(Descargas::carpetasVDJ())) {
        const QString listas = casa + QStringLiteral("/MyLists");
        if (QFileInfo(listas).isDir()) {
            if (enLista.isEmpty())
                continue;
            if (viejo)
                QFile::remove(listas + u'/' + *viejo + QStringLiteral(".vdjfolder"));
            if (!guardarArchivo(listas + u'/' + r.nombre + QStringLiteral(".vdjfolder"), vdjfolder(enLista).toUtf8(),
                                false))
                continue;
            ponerEnOrden(listas + QStringLiteral("/order"), r.nombre, viejo);
            ++r.listas;
            r.donde = L("Listas");
            escritas = std::min(escritas, enLista.size());
        } else {
            if (enM3U.isEmpty())
                continue;
            const QString playlists = casa + QStringLiteral("/Playlists");
            QDir().mkpath(playlists);
            if (viejo)
                QFile::remove(playlists + u'/' + *viejo + QStringLiteral(".m3u"));
            if (!guardarArchivo(playlists + u'/' + r.nombre + QStringLiteral(".m3u"), m3u(enM3U).toUtf8(), false))
                continue;
            ++r.listas;
            if (r.donde.isEmpty())
                r.donde = QStringLiteral("Playlists");
            escritas = std::min(escritas, enM3U.size());
        }
    }
    // Where the two kinds of file could take different entries, the fewer count.
    r.pistas = static_cast<int>(escritas);
    r.faltan = static_cast<int>(set.pistas.size() - escritas);
    return r;
}

QCoro::Task<> mandar(QString id, MisSets& sets, Avisos& avisos, const PuenteVDJ& puente)
{
    QPointer<MisSets> misSets(&sets);
    QPointer<Avisos> misAvisos(&avisos);
    QPointer<const PuenteVDJ> elPuente(&puente);
    const auto set = sets.set(id);
    if (!set)
        co_return;
    if (set->pistas.isEmpty()) {
        avisos.setAviso(L("El set está vacío."));
        co_return;
    }
    QStringList deOtros;
    for (const SetSigmix& s : sets.lista()) {
        if (s.id != id && s.enVDJ)
            deOtros.append(*s.enVDJ);
    }
    // Files are looked at and written off the main thread.
    QFuture<std::optional<Resultado>> escritura =
        QtConcurrent::run(&enFondo(), [set = *set, deOtros = std::move(deOtros)]() -> std::optional<Resultado> {
            if (Descargas::carpetasVDJ().isEmpty())
                return std::nullopt;
            return escribir(set, deOtros);
        });
    const std::optional<Resultado> r = co_await escritura;
    if (!misSets || !misAvisos)
        co_return;
    if (!r) {
        avisos.setAviso(L("No encontré la carpeta de VirtualDJ en esta computadora."));
        co_return;
    }
    if (r->listas == 0) {
        avisos.setAviso(L("No se pudo escribir la lista en la carpeta de VirtualDJ."));
        co_return;
    }
    sets.anotarEnVDJ(id, r->nombre);
    QString nota = L("✓ «%@» está en VirtualDJ → %@, con %lld temas en orden.", r->nombre, r->donde, r->pistas);
    if (elPuente && elPuente->abierto())
        nota += u' ' + L("Si no la ves, cierra y abre VirtualDJ.");
    if (r->faltan > 0)
        nota += u' ' + L("%lld no están en el disco y se quedaron fuera.", r->faltan);
    avisos.setNota(nota);
    anotar(QStringLiteral("Set a VirtualDJ: ") + r->nombre + QStringLiteral(" (") + QString::number(r->pistas)
           + QStringLiteral(" temas)"));
}

QCoro::Task<> mandar(QString id)
{
    return mandar(std::move(id), MisSets::shared(), Avisos::shared(), PuenteVDJ::shared());
}

} // namespace EscritorVDJ
