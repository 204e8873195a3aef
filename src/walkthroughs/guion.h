#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

// What both built-in walkthroughs share: which phase the environment asks for, the log
// "guion.log" and the pictures in "fotos" (both in the program's folder), and the waits between
// steps. A developer facility: only a test session with "VRLN_GUION" reaches it. One per program,
// on the main thread; the lines live as long as the program.
class Guion : public QObject
{
    Q_OBJECT
public:
    static Guion& shared();
    explicit Guion(QObject* parent = nullptr);
    ~Guion() override;

    // The phase named by "VRLN_GUION", exactly as given, read on every call; nothing without a
    // test session ("VRLN_TOKEN_PRUEBA") or with either variable empty.
    static std::optional<QString> fase();

    // Every line logged in this run of the program, in order.
    const QStringList& lineas() const { return m_lineas; }
    // Appends a line and writes the whole log again, atomically: LF between lines, none after the
    // last. A write that fails is made good by the next line's.
    void log(const QString& linea);
    // Resumes after `segundos` on the program's clock: true. False when the wait was called off (the
    // program quits): the run then ends at once, writing nothing more.
    QCoro::Task<bool> esperar(double segundos);

    // A picture of a view: laid out at `ancho` pixels with its whole content's height, 10 px of
    // margin on the program's background, drawn at one pixel per point into "fotos/<nombre>.png". A
    // list painted by its delegate shows all its rows.
    // Logs "foto <nombre>: no salió" when it could not be drawn or written; nothing otherwise.
    void foto(const QString& nombre, std::unique_ptr<QWidget> vista, int ancho = 1100);
    // A picture of the program's first window shown, not minimised and wider than 600 px. Logs
    // "foto <nombre>: W×H" once the file is written, ": no hay ventana" without such a window, and
    // ": no salió" when it could not be drawn or written. The lines name `rotulo` instead when given
    // ("foto de la ventana: W×H").
    void fotoVentana(const QString& nombre, const QString& rotulo = {});
    // The program's first window shown, not minimised and wider than 600 px (frame included).
    static QWidget* ventanaPrincipal();
    // A list painted by its delegate made as tall as all its rows, without scroll bars, for a
    // picture; any other widget stays as it is.
    static void todasLasFilas(QWidget& vista);

    static QString archivoLog();
    static QString carpetaFotos();

Q_SIGNALS:
    void lineaEscrita(const QString& linea);

private:
    bool guardarFoto(const QString& nombre, const class QImage& imagen);

    QStringList m_lineas;
};
