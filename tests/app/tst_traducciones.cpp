/*
 * Compares the English translation table with the sources and checks its punctuation. One test
 * lets lupdate refresh a temporary copy and reads the marks it leaves; the other reads the table
 * as it stands. Both walk the file as an XML stream and remember the id of the latest message, so
 * that whatever turns up inside it can be reported by that id.
 */
#include "support/entorno.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// The English table is in step with the sources: every text the code looks up has its English,
// and the table holds nothing the code no longer uses.
class TstTraducciones : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tablaAlDia()
    {
        QTemporaryDir dir;
        const QString copia = dir.filePath(QStringLiteral("vireluna_en.ts"));
        // lupdate rewrites the file it is given, so it works on a copy and the table in the
        // sources stays as it was.
        QVERIFY(QFile::copy(QStringLiteral(VRLN_TS), copia));
        // QFile::copy carries the permissions over, and a read-only table would give a copy
        // lupdate could not write.
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        QStringList args = QStringLiteral(VRLN_LUPDATE_ARGS).split(u'|');
        args << QStringLiteral("-ts") << copia;
        lupdate.start(QStringLiteral(VRLN_LUPDATE), args);
        // Also false when the program could not be started, so a missing tool fails here.
        QVERIFY(lupdate.waitForFinished(60000));
        QCOMPARE(lupdate.exitCode(), 0);

        QFile f(copia);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        QString id;
        QStringList sinTraducir;
        QStringList sobrantes;
        int mensajes = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"message") {
                id = xml.attributes().value(QLatin1String("id")).toString();
                ++mensajes;
            } else if (xml.name() == u"translation") {
                const auto tipo = xml.attributes().value(QLatin1String("type"));
                // lupdate marks a text that still lacks a finished translation as "unfinished",
                // and one it no longer finds in the sources as "vanished" or "obsolete".
                if (tipo == u"unfinished")
                    sinTraducir << id;
                else if (tipo == u"vanished" || tipo == u"obsolete")
                    sobrantes << id;
            } else if (xml.name() == u"numerusform" && xml.readElementText().isEmpty()) {
                // Plural texts keep their English in one element per form, so one empty form is
                // enough to list the id, and two empty forms list it twice.
                sinTraducir << id;
            }
        }
        // The loop also ends on malformed XML, which would leave the lists incomplete. The count
        // below likewise stops an empty table from passing.
        QVERIFY(!xml.hasError());
        QVERIFY(mensajes > 0);
        QVERIFY2(sinTraducir.isEmpty(), qPrintable(QStringLiteral("without English: ") + sinTraducir.join(u" | ")));
        QVERIFY2(sobrantes.isEmpty(), qPrintable(QStringLiteral("no longer used: ") + sobrantes.join(u" | ")));
    }

    // English quotes as English does: the Spanish guillemets stay in the Spanish.
    void inglesSinComillasEspanolas()
    {
        QFile f(QStringLiteral(VRLN_TS));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        QString id;
        // True only between the translation tags, so guillemets in the Spanish source text are not
        // counted; closing a plural form inside does not reset it.
        bool enIngles = false;
        QStringList conComillas;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"message")
                id = xml.attributes().value(QLatin1String("id")).toString();
            else if (xml.isStartElement() && xml.name() == u"translation")
                enIngles = true;
            else if (xml.isEndElement() && xml.name() == u"translation")
                enIngles = false;
            else if (enIngles && xml.isCharacters()
                     && (xml.text().contains(u'«') || xml.text().contains(u'»')) && !conComillas.contains(id))
                conComillas << id;
        }
        QVERIFY(!xml.hasError());
        QVERIFY2(conComillas.isEmpty(), qPrintable(conComillas.join(u" | ")));
    }
};

VRLN_TEST_MAIN(TstTraducciones)
#include "tst_traducciones.moc"
