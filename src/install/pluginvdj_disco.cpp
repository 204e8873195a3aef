// What the disk shows of the two plugins, under VirtualDJ's home folders. Only reads, on any thread.
#include "install/pluginvdj.h"

#include "app/preferencias.h"
#include "app/claves.h"
#include "base/rutas.h"
#include "install/listapropiedades.h"

#include <QFileInfo>
#include <QVariant>

#include <algorithm>

namespace {

// A date nobody can have written: stands for a date that could not be read.
QDateTime pasadoLejano()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

// QFileInfo gives an invalid date for a file that is not there; it becomes nullopt here, so
// callers never compare against an invalid date.
std::optional<QDateTime> modificado(const QString& ruta)
{
    const QDateTime fecha = QFileInfo(ruta).lastModified();
    return fecha.isValid() ? std::optional(fecha) : std::nullopt;
}

// Only "~" and "~/..." are expanded. mid(1) keeps the slash, so "~/VDJ" becomes the home folder
// plus "/VDJ"; a path such as "~other/VDJ" comes back untouched.
QString sinTilde(const QString& ruta)
{
    if (ruta == QStringLiteral("~"))
        return rutas::home();
    if (ruta.startsWith(QStringLiteral("~/")))
        return rutas::home() + ruta.mid(1);
    return ruta;
}

// What carpetasPlugins() has and carpetasPropias() lacks: on ARM the three other folders,
// elsewhere only PluginsMacArm. A plugin found only in these is reported as fueraDeSitio.
QStringList otrasCarpetas()
{
    QStringList r;
    for (const QString& c : PluginVDJ::carpetasPlugins()) {
        if (!PluginVDJ::carpetasPropias().contains(c))
            r << c;
    }
    return r;
}

// One installed copy as mejor() weighs it. The version is "0" when it could not be read, and fecha
// is empty when the file's date could not.
struct Candidato
{
    QString version;
    std::optional<QDateTime> fecha;
};

// The booth plugin's browser source in these plugin folders of these home folders: the newest
// version, and of equal ones the most recently changed.
std::optional<Candidato> mejor(const QStringList& carpetas, const QStringList& casas)
{
    std::optional<Candidato> elegido;
    for (const QString& casa : casas) {
        for (const QString& carpeta : carpetas) {
            const QString info =
                casa + u'/' + carpeta + QStringLiteral("/OnlineSources/Vireluna.bundle/Contents/Info.plist");
            if (!QFileInfo::exists(info))
                continue;
            // An unreadable plist, or a version that is not a string, still makes a candidate with
            // version "0": the plugin counts as present but loses to a copy with a higher version.
            const std::optional<QVariantMap> lista = listaPropiedades::leerArchivo(info);
            const QVariant v = lista ? lista->value(QStringLiteral("CFBundleShortVersionString")) : QVariant();
            const Candidato c{v.typeId() == QMetaType::QString ? v.toString() : QStringLiteral("0"), modificado(info)};
            if (!elegido || PluginVDJ::mayor(c.version, elegido->version)
                || (c.version == elegido->version
                    && c.fecha.value_or(pasadoLejano()) > elegido->fecha.value_or(pasadoLejano())))
                elegido = c;
        }
    }
    return elegido;
}

// The engine plugin's sources in these plugin folders of these home folders: when any is there,
// the latest change of their files.
std::optional<QDateTime> estan(const QStringList& carpetas, const QStringList& casas)
{
    std::optional<QDateTime> ultima;
    for (const QString& casa : casas) {
        for (const QString& carpeta : carpetas) {
            const QString fuentes = casa + u'/' + carpeta + QStringLiteral("/OnlineSources/");
            // Presence and date are kept apart: a bundle whose Info.plist has no date still counts
            // as there, and then the folder enters the comparison with pasadoLejano().
            bool alguna = false;
            std::optional<QDateTime> fecha;
            for (const QString& bundle : {QStringLiteral("Fonarium.bundle"), QStringLiteral("Cinarium.bundle")}) {
                if (!QFileInfo::exists(fuentes + bundle))
                    continue;
                alguna = true;
                const auto f = modificado(fuentes + bundle + QStringLiteral("/Contents/Info.plist"));
                if (f && (!fecha || *f > *fecha))
                    fecha = f;
            }
            if (!alguna)
                continue;
            const QDateTime d = fecha.value_or(pasadoLejano());
            if (!ultima || d > *ultima)
                ultima = d;
        }
    }
    return ultima;
}

} // namespace

// Besides being the search list, this is what bundleDe() accepts as the first part of a package
// path, so adding a folder here also lets packages write into it.
const QStringList& PluginVDJ::carpetasPlugins()
{
    static const QStringList carpetas{QStringLiteral("PluginsMacArm"), QStringLiteral("PluginsMacIntel"),
                                      QStringLiteral("PluginsMac"), QStringLiteral("Plugins64")};
    return carpetas;
}

const QStringList& PluginVDJ::carpetasPropias()
{
    static const QStringList carpetas = esArm ? QStringList{QStringLiteral("PluginsMacArm")}
                                              : QStringList{QStringLiteral("PluginsMacIntel"),
                                                            QStringLiteral("PluginsMac"), QStringLiteral("Plugins64")};
    return carpetas;
}

QStringList PluginVDJ::bases()
{
    return bases(Preferencias::shared().valor(claves::pluginVDJCarpetaPrueba));
}

// A test folder replaces the real homes and is returned without checking that it exists. Otherwise
// the homes that exist are narrowed to those with settings.xml, if there are any: with two homes
// and settings.xml only in the second, just the second is returned. When neither home exists the
// list is empty.
QStringList PluginVDJ::bases(const QString& carpetaPrueba)
{
    if (!carpetaPrueba.isEmpty())
        return {sinTilde(carpetaPrueba)};
    QStringList existen;
    for (const QString& casa : {rutas::soporteVDJ(), QString(rutas::documentos() + QStringLiteral("/VirtualDJ"))}) {
        if (QFileInfo::exists(casa))
            existen << casa;
    }
    QStringList usadas;
    for (const QString& casa : existen) {
        if (QFileInfo::exists(casa + QStringLiteral("/settings.xml")))
            usadas << casa;
    }
    return usadas.isEmpty() ? existen : usadas;
}

// The other folders are searched only when the own ones have nothing, so an older copy in an own
// folder wins over a newer one elsewhere. With no copy at all the default FotoDisco is returned.
PluginVDJ::FotoDisco PluginVDJ::leerDisco(const QStringList& bases)
{
    FotoDisco foto;
    std::optional<Candidato> hallado = mejor(carpetasPropias(), bases);
    if (!hallado) {
        hallado = mejor(otrasCarpetas(), bases);
        if (!hallado)
            return foto;
        foto.fueraDeSitio = true;
    }
    foto.version = hallado->version;
    foto.fecha = hallado->fecha;
    foto.hay = true;

    // Versions before the auto-start bundle existed need none.
    const QString umbral = esArm ? QStringLiteral("1.3.1") : QStringLiteral("1.3.4");
    // The threshold version itself is included: on ARM, 1.3.1 has its bundle looked for and 1.3.0
    // leaves arranque at its default. A version read as "0" also falls below the threshold.
    if (!mayor(umbral, hallado->version)) {
        const QString arranque = (esArm ? QStringLiteral("PluginsMacArm") : QStringLiteral("Plugins64"))
                                 + QStringLiteral("/AutoStart/Vireluna-Arranque.bundle");
        foto.arranque = std::any_of(bases.begin(), bases.end(),
                                    [&arranque](const QString& casa) { return QFileInfo::exists(casa + u'/' + arranque); });
    }
    return foto;
}

// The bundles on disk decide whether the plugin is there; the receipt only adds the version and
// perhaps a later date. Without a readable receipt, hay is true and version stays empty, a case
// mirarSiQuedo() handles on its own.
PluginVDJ::FotoDisco PluginVDJ::leerDiscoZenobra(const QStringList& bases)
{
    FotoDisco foto;
    std::optional<QDateTime> fecha = estan(carpetasPropias(), bases);
    if (!fecha) {
        fecha = estan(otrasCarpetas(), bases);
        // Without its sources a receipt says nothing.
        if (!fecha)
            return foto;
        foto.fueraDeSitio = true;
    }
    foto.fecha = fecha;
    foto.hay = true;

    const std::optional<QVariantMap> recibo = listaPropiedades::leerArchivo(reciboZenobra());
    if (!recibo)
        return foto;
    const QVariant version = recibo->value(QStringLiteral("PackageVersion"));
    if (version.typeId() == QMetaType::QString)
        foto.version = version.toString();
    // The receipt's date counts only when it is later than the files' own. foto.fecha always holds
    // a value by this point, so it can be dereferenced.
    const QVariant puesto = recibo->value(QStringLiteral("InstallDate"));
    if (puesto.typeId() == QMetaType::QDateTime && puesto.toDateTime() > *foto.fecha)
        foto.fecha = puesto.toDateTime();
    return foto;
}
