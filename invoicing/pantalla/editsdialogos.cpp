/*
 * Gives the invoicing dialogs their capital-letter edits, amount reading and trade-terms combo.
 * CotizacionIngresada reads through LeerImporteMostrado, so an empty rate counts as 0 and is
 * accepted.
 */
#include "invoicing/pantalla/editsdialogos.h"

#include "companies/combosempresas.h"
#include "foundation/mensajes.h"
#include "foundation/rechazocampo.h"

#include <QLineEdit>

void ForzarMayusculas(QLineEdit *edit)
{
    // textEdited fires for typing but not for setText, so the rewrite below does not call itself.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &t) {
        const QString may = t.toUpper();
        if (may != t) {
            const int pos = edit->cursorPosition();
            edit->setText(may);
            // setText leaves the cursor at the end, so its place is restored.
            edit->setCursorPosition(pos);
        }
    });
}

std::optional<TImporte> LeerImporteMostrado(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return TImporte();
    // "1.234,50" is parsed as "1234,50"; "1234.5" has no comma and keeps its point.
    return TImporte::ParseUsuario(t.contains(u',') ? QString(t).remove(u'.') : t);
}

std::optional<TImporte> CotizacionIngresada(QLineEdit *edit)
{
    const auto c = LeerImporteMostrado(edit->text());
    if (c && *c >= TImporte())
        return c;
    RechazarCampo(edit, QStringLiteral("La cotización ingresada no es un número válido."));
    return std::nullopt;
}

void LlenarComboIncoterms(QComboBox *cmb)
{
    LlenarCombo(cmb,
        { QStringLiteral("SELECT Codigo, CONCAT(Codigo, ' - ', IFNULL(Descripcion, '')) "
                         "FROM kztables.afip_incoterms ORDER BY Codigo") });
}
