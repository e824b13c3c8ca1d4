#pragma once
// The save fixture with the step that delivers to base vouchers as the screen registers it, and a
// save that reports what it said when it fails.

#include "invoicing/copiacomprobante.h"
#include "tests/invoicing/grabacion_prueba.h"

#include <optional>

namespace pruebas {

class EntregasFacturadorTest : public GrabacionFacturadorTest
{
protected:
    void SetUp() override
    {
        GrabacionFacturadorTest::SetUp();
        if (HasFatalFailure())
            return;
        m_entregados.emplace(pasos().ActualizarEntregadosComprobanteBase,
            [](TEdicionComprobante &ed, const TRComprobante &c) {
                return ActualizarEntregadosComprobanteBase(ed, c);
            });
    }
    void TearDown() override
    {
        m_entregados.reset();
        GrabacionFacturadorTest::TearDown();
    }
    // The open screen's draft saved; the stored voucher's id (0: not saved).
    qint32 guardarBorrador()
    {
        MsjGuion guion;
        EXPECT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
        return FrmFacturador->Edicion().IdUltCompGenerado;
    }

private:
    std::optional<platform::ScopedHook<bool(TEdicionComprobante &, const TRComprobante &)>>
        m_entregados;
};

} // namespace pruebas
