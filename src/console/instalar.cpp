#include "console/instalar.h"

#include "app/servicio.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "console/arrastrecompa.h"
#include "console/caratulas.h"
#include "console/estilovdj.h"
#include "console/ondas.h"
#include "vdj/library/mivirtualdj.h"

namespace partes::consola {

namespace {
// The library's key filter asks the console's rules for every written form of a Camelot code.
class FormasDeEstilo final : public FormasTono
{
public:
    QStringList formas(const QString& camelot) const override { return EstiloVDJ::formas(camelot); }
};
} // namespace

void instalar(Programa& programa)
{
    programa.crear<Ondas>(appSupport() + QStringLiteral("/ondas"));
    programa.crear<Caratulas>();
    auto& formas = programa.crear<FormasDeEstilo>();
    Programa::de<MiVirtualDJ>().formas.conectar(&formas);
    programa.marcar(Parte::consola);
    // The drag registry stands on the download manager; a context built without the catalogue
    // (some tests) has no track drags at all.
    if (Descargas* dl = Programa::buscar<Descargas>()) {
        auto& arrastre = programa.crear<ArrastreCompa>(*dl);
        if (VecinosSoltar* soltar = Programa::buscar<VecinosSoltar>())
            soltar->consola.conectar(&arrastre);
        programa.marcar(Parte::arrastreConsola);
    }
}

} // namespace partes::consola
