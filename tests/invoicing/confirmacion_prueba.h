#pragma once
// The prompts before saving answered from a script: every dialog they open is recorded by its
// title and answered as the test says, and the voucher's layout is a list of print variables.

#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "printing/kzforms.h"
#include "tests/invoicing/pantalla_prueba.h"

#include <QHash>
#include <QSet>

namespace pruebas {

class DialogosGuionados
{
public:
    QStringList pedidos; // titles, in order; the terms picker is "Condición de Pago"
    QStringList variables; // of the voucher's layout
    QSet<QString> cancelar; // titles answered with Cancel
    QHash<QString, QString> textos; // answers of text and note dialogs by title
    QHash<QString, qint32> enteros;
    QHash<QString, TDateTime> fechas; // the dates the date dialogs started at, by title
    SetOfByte tiposCondicion; // the kinds the picker offered
    qint16 condicion = 0; // the picker's choice (0: keeps the one given)
    quint8 tipoCondicion = 0;
    QList<qint16> motivos; // the stock movement picker's answers in turn (0: cancelled)
    bool totalesCompra = true;
    TImporte vueltoACobrar; // what the change dialog got
    bool vueltoSuperior = false;
    TModalResult lugar = QMessageBox::Cancel;
    TRLugarEntrega lugarElegido;

private:
    TDialogosConfirmacion &d = DialogosConfirmacion();
    bool pedir(const QString &titulo)
    {
        pedidos << titulo;
        return !cancelar.contains(titulo);
    }
    static TModalResult r(bool ok) { return ok ? QMessageBox::Ok : QMessageBox::Cancel; }

    platform::ScopedHook<bool(bool, bool, qint32, quint8)> m_formulario {
        d.AbrirFormularioComprobante,
        [this](bool, bool, qint32, quint8) {
            FormularioFrm = TRFormularioFrm();
            for (int i = 0; i < variables.size(); ++i)
                FormularioFrm.Campos[size_t(i)].Texto = BytesFrm(variables[i]);
            return true;
        }
    };
    platform::ScopedHook<TModalResult(const QString &, qint32 &)> m_entero { d.PedirEntero,
        [this](const QString &t, qint32 &v) {
            if (!pedir(t))
                return r(false);
            v = enteros.value(t, v);
            return r(true);
        } };
    platform::ScopedHook<TModalResult(const QString &, QString &, quint8, bool)> m_linea {
        d.PedirLineaLargo,
        [this](const QString &t, QString &v, quint8, bool) {
            if (!pedir(t))
                return r(false);
            v = textos.value(t, v);
            return r(true);
        }
    };
    platform::ScopedHook<TModalResult(const QString &, QString &)> m_nota { d.PedirNotaCuatroLineas,
        [this](const QString &t, QString &v) {
            if (!pedir(t))
                return r(false);
            v = textos.value(t, v);
            return r(true);
        } };
    platform::ScopedHook<TModalResult(const QString &, TDateTime &)> m_fecha {
        ServiciosFacturador().PedirFecha,
        [this](const QString &t, TDateTime &f) {
            fechas.insert(t, f);
            return r(pedir(t));
        }
    };
    platform::ScopedHook<TModalResult(bool, qint16 &)> m_motivo { d.MostrarTiposMovsStock,
        [this](bool alta, qint16 &id) {
            pedidos << (alta ? QStringLiteral("Motivo Alta") : QStringLiteral("Motivo Baja"));
            id = motivos.isEmpty() ? 0 : motivos.takeFirst();
            return r(id != 0);
        } };
    platform::ScopedHook<TModalResult(const SetOfByte &, qint16 &, quint8 &)> m_condicion {
        d.SeleccionarCondicionPago,
        [this](const SetOfByte &tipos, qint16 &id, quint8 &tipo) {
            tiposCondicion = tipos;
            if (!pedir(QStringLiteral("Condición de Pago")))
                return r(false);
            if (condicion != 0) {
                id = condicion;
                tipo = tipoCondicion;
            }
            return r(true);
        }
    };
    platform::ScopedHook<TModalResult(const TREmpresa &, TRLugarEntrega &)> m_lugar {
        d.MostrarLugaresEntrega,
        [this](const TREmpresa &, TRLugarEntrega &l) {
            pedidos << QStringLiteral("Lugar de Entrega");
            l = lugarElegido;
            return lugar;
        }
    };
    platform::ScopedHook<TModalResult(const QString &, bool, TImporte &, TImporte &)> m_vuelto {
        d.CalcularVuelto,
        [this](const QString &, bool superior, TImporte &aCobrar, TImporte &) {
            vueltoACobrar = aCobrar;
            vueltoSuperior = superior;
            return r(pedir(QStringLiteral("Vuelto")));
        }
    };
    platform::ScopedHook<bool(TEdicionComprobante &)> m_totales { d.VerificarTotalesCompra,
        [this](TEdicionComprobante &) {
            pedidos << QStringLiteral("Totales de Compra");
            return totalesCompra;
        } };
};

} // namespace pruebas
