#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Guion;
class GuionApp;
class ListaCompa;
class MiVirtualDJ;
class Preferencias;
class PuenteVDJ;
class QWidget;
struct EstadoVDJ;
struct FilaDato;
struct RefCompat;

// The rules behind the lines of the phase over the companion's compatible tracks.
namespace compat {

// VirtualDJ's state with a made-up track on deck A (the master), deck B empty.
EstadoVDJ deckPrueba(const QString& key, double bpm, const QString& ruta);
// "«Ref» A Am 96.0"; "-" without a reference.
QString referencia(const std::optional<RefCompat>& ref);
// "Dm 95.0"; "-" without a reference.
QString tonoYTempo(const std::optional<RefCompat>& ref);
// The title of the row the list suggests; "-" without a suggestion or a row with its id.
QString tituloSugerido(const QList<FilaDato>& filas, const std::optional<QString>& sugerido);

} // namespace compat

// The app walkthrough's phase "compat": without VirtualDJ, puts made-up deck states into the
// bridge and logs what the companion's compatible list makes of each, with a picture of the strip
// and the rows.
class FaseCompat : public QObject
{
    Q_OBJECT
public:
    FaseCompat(Guion& guion, MiVirtualDJ& biblioteca, PuenteVDJ& puente, ListaCompa& lista, Preferencias& preferencias,
               QObject* parent = nullptr);
    ~FaseCompat() override;

    void poner(GuionApp& app);
    // False when the program quits during the phase.
    QCoro::Task<bool> correr();

private:
    bool bibliotecaLista() const;
    std::unique_ptr<QWidget> vista() const;
    QCoro::Task<> cargar(QString q);

    Guion& m_guion;
    MiVirtualDJ& m_biblioteca;
    PuenteVDJ& m_puente;
    ListaCompa& m_lista;
    Preferencias& m_preferencias;
};
