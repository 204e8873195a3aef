/*
 * Checks the tree model behind the central list by filling it with setFilas() and reading it back
 * through indexes. Top-level indexes are songs and their children are versions, which version()
 * and fila() turn back into data, while lista() gives the tracks to play. The helpers build rows
 * with only the fields these tests need.
 */
#include "companion/navegador/modelocentro.h"
#include "support/temas.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Tema t(const QString& id, const QString& version = {})
{
    return prueba::tema(Origen::pool, id, QStringLiteral("Tema ") + id, {}, version);
}

// With conTema false the row has a title but no track, which is the case lista() must skip.
FilaDato cancion(const QString& id, const QList<Tema>& versiones, bool conTema = true)
{
    FilaDato f;
    f.id = id;
    if (conTema)
        f.tema = t(id);
    f.titulo = QStringLiteral("Tema ") + id;
    f.versiones = versiones;
    return f;
}

} // namespace

// The central list's model: a song per row, its versions under it only from two on and in display
// order, the play context without rows that lack a track, and a clean model on every change.
class TstModeloCentro : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void versionesBajoLaCancion()
    {
        ModeloCentro m;
        // Attached before the first fill, so it watches both setFilas() calls and reports a broken
        // index or signal as a test failure.
        QAbstractItemModelTester probador(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setFilas({cancion(QStringLiteral("a"), {t(QStringLiteral("a")), t(QStringLiteral("a2"), QStringLiteral("Clean"))}),
                    cancion(QStringLiteral("b"), {t(QStringLiteral("b2"), QStringLiteral("Clean"))}),
                    cancion(QStringLiteral("p|3"), {}, false)});
        QCOMPARE(m.rowCount(), 3);
        const QModelIndex a = m.index(0, 0);
        QVERIFY(m.hasChildren(a));
        QCOMPARE(m.rowCount(a), 2);
        // The versions went in as a, a2 and come out as a2, a: the one marked Clean is shown
        // before the unmarked one.
        QCOMPARE(m.version(m.index(0, 0, a))->id, QStringLiteral("a2"));
        QCOMPARE(m.version(m.index(1, 0, a))->id, QStringLiteral("a"));
        QCOMPARE(m.parent(m.index(1, 0, a)), a);
        // Asked about a version, fila() answers with the song above it.
        QCOMPARE(m.fila(m.index(1, 0, a))->id, QStringLiteral("a"));
        QCOMPARE(m.version(a), std::nullopt);

        const QModelIndex b = m.index(1, 0);
        // A single version gives no children, even though its id, b2, differs from the song's.
        QVERIFY(!m.hasChildren(b));
        QCOMPARE(m.rowCount(b), 0);
        QCOMPARE(m.data(a, ModeloCentro::RolPar).toBool(), true);
        QCOMPARE(m.data(b, ModeloCentro::RolPar).toBool(), false);
        QCOMPARE(prueba::ids(m.lista()), (QStringList{u"a"_s, u"b"_s}));

        // A second fill replaces the rows instead of adding to them; the indexes taken above must
        // not be used after it.
        m.setFilas({cancion(QStringLiteral("c"), {})});
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(prueba::ids(m.lista()), QStringList{QStringLiteral("c")});
    }

    // The last of a thousand songs opens to its own versions.
    void milFilas()
    {
        ModeloCentro m;
        QList<FilaDato> filas;
        for (int i = 0; i < 1000; ++i)
            filas << cancion(QString::number(i), {t(QString::number(i)), t(QStringLiteral("v") + QString::number(i), QStringLiteral("Dirty"))});
        m.setFilas(filas);
        QCOMPARE(m.rowCount(), 1000);
        QCOMPARE(m.rowCount(m.index(999, 0)), 2);
        // Here the unmarked version comes first and the one marked Dirty second, so v999 is at row
        // 1.
        QCOMPARE(m.version(m.index(1, 0, m.index(999, 0)))->id, QStringLiteral("v999"));
    }
};

QTEST_MAIN(TstModeloCentro)
#include "tst_modelocentro.moc"
