/*
 * Reads XML property lists into a map and writes a flat dictionary back as one. Reading is a
 * single forward pass: leerArchivo bounds the size, leer hands the bytes to a Lector, and there
 * diccionario and valor call each other down the nesting. They share one stream reader, so each
 * must leave it at the end of the element it was given. A failure at any depth comes back as
 * nullopt and drops the whole document; a partial map is not returned.
 */
#include "install/listapropiedades.h"

#include <QDateTime>
#include <QFile>
#include <QVariantList>
#include <QXmlStreamReader>

namespace listaPropiedades {

namespace {

// A real list is a few kilobytes and a few levels deep; a file past these is not one, and a deep
// one must not exhaust the stack.
constexpr qint64 kTope = 4 * 1024 * 1024;
constexpr int kHondura = 64;

class Lector
{
public:
    explicit Lector(const QByteArray& datos) : m_x(datos) {}

    std::optional<QVariantMap> documento()
    {
        if (!m_x.readNextStartElement() || m_x.name() != QLatin1String("plist"))
            return std::nullopt;
        if (!m_x.readNextStartElement() || m_x.name() != QLatin1String("dict"))
            return std::nullopt;
        std::optional<QVariantMap> raiz = diccionario(0);
        // Nothing may follow the dictionary inside "plist", nor "plist" in the document.
        if (!raiz || m_x.readNextStartElement() || m_x.hasError())
            return std::nullopt;
        // The parser reports damage only on reaching it, so the rest is read through before the
        // result is given.
        while (!m_x.atEnd())
            m_x.readNext();
        if (m_x.hasError())
            return std::nullopt;
        return raiz;
    }

private:
    std::optional<QVariantMap> diccionario(int hondura)
    {
        QVariantMap mapa;
        // The loop ends in the same way at the closing tag and on a parse error; only the hasError
        // test after it tells them apart.
        while (m_x.readNextStartElement()) {
            if (m_x.name() != QLatin1String("key"))
                return std::nullopt;
            const QString clave = m_x.readElementText();
            if (m_x.hasError() || !m_x.readNextStartElement())
                return std::nullopt;
            std::optional<QVariant> v = valor(hondura);
            if (!v)
                return std::nullopt;
            // A repeated key replaces the earlier one, so the last value wins.
            mapa.insert(clave, *v);
        }
        if (m_x.hasError())
            return std::nullopt;
        return mapa;
    }

    // The value whose start element was just read; the reader is left at its end.
    std::optional<QVariant> valor(int hondura)
    {
        // The top dictionary's values are at depth 0 and each nested level adds one: depth 63 is
        // still read, depth 64 fails the document.
        if (hondura >= kHondura)
            return std::nullopt;
        const QStringView nombre = m_x.name();
        if (nombre == QLatin1String("dict")) {
            std::optional<QVariantMap> d = diccionario(hondura + 1);
            return d ? std::optional<QVariant>(*d) : std::nullopt;
        }
        if (nombre == QLatin1String("array")) {
            QVariantList lista;
            while (m_x.readNextStartElement()) {
                std::optional<QVariant> v = valor(hondura + 1);
                if (!v)
                    return std::nullopt;
                lista << *v;
            }
            return m_x.hasError() ? std::nullopt : std::optional<QVariant>(lista);
        }
        if (nombre == QLatin1String("true") || nombre == QLatin1String("false")) {
            // Taken before the skip, because the name is a view that the reader's next move can
            // invalidate.
            const bool cierto = nombre == QLatin1String("true");
            m_x.skipCurrentElement();
            return m_x.hasError() ? std::nullopt : std::optional<QVariant>(cierto);
        }
        // Copied for the same reason: readElementText moves the reader on, and the type is still
        // needed afterwards.
        const QString tipo = nombre.toString();
        const QString texto = m_x.readElementText();
        if (m_x.hasError())
            return std::nullopt;
        if (tipo == QLatin1String("string"))
            return QVariant(texto);
        if (tipo == QLatin1String("date")) {
            const QDateTime fecha = QDateTime::fromString(texto.trimmed(), Qt::ISODate);
            return fecha.isValid() ? std::optional<QVariant>(fecha) : std::nullopt;
        }
        if (tipo == QLatin1String("integer")) {
            bool ok = false;
            const qint64 n = texto.trimmed().toLongLong(&ok);
            return ok ? std::optional<QVariant>(n) : std::nullopt;
        }
        if (tipo == QLatin1String("real")) {
            bool ok = false;
            const double n = texto.trimmed().toDouble(&ok);
            return ok ? std::optional<QVariant>(n) : std::nullopt;
        }
        if (tipo == QLatin1String("data")) {
            // The strict decoder stops at blanks, and the data may be split over indented lines.
            // "AQ", a line break and "ID" become "AQ ID", then "AQID", which gives the bytes 1, 2,
            // 3.
            const auto bytes = QByteArray::fromBase64Encoding(texto.simplified().remove(u' ').toLatin1(),
                                                               QByteArray::AbortOnBase64DecodingErrors);
            return bytes ? std::optional<QVariant>(*bytes) : std::nullopt;
        }
        return std::nullopt;
    }

    QXmlStreamReader m_x;
};

} // namespace

std::optional<QVariantMap> leer(const QByteArray& datos)
{
    return Lector(datos).documento();
}

std::optional<QVariantMap> leerArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly) || archivo.size() > kTope)
        return std::nullopt;
    // The read is capped too, since the file may grow after its size was taken.
    return leer(archivo.read(kTope));
}

} // namespace listaPropiedades

namespace listaPropiedades {

QByteArray escribir(const QVariantMap& valores)
{
    QByteArray r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        r += "\t<key>" + it.key().toHtmlEscaped().toUtf8() + "</key>\n";
        // Dates go out in UTC, so 14:00 at +02:00 is written as 12:00:00Z. Any other type goes out
        // as text: a number 3 is read back as the string "3".
        if (it.value().typeId() == QMetaType::QDateTime)
            r += "\t<date>" + it.value().toDateTime().toUTC().toString(Qt::ISODate).toUtf8() + "</date>\n";
        else
            r += "\t<string>" + it.value().toString().toHtmlEscaped().toUtf8() + "</string>\n";
    }
    r += "</dict>\n</plist>\n";
    return r;
}

} // namespace listaPropiedades
