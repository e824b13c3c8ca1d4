#pragma once

#include "einvoice-server/tributellib.h"
#include "platform/com/dualobject.h"

#include <cstdint>

namespace tributel {

// The voucher query members that the domestic, itemised, export and fiscal-bond classes share:
// CmpConsultar hands CAE and due date back; SFCmpConsultar keeps them for its two properties.
// Each class answers the query itself (consultarCmp): both outputs cleared, false on an error
// that the class keeps.
template <typename Base> class TConsultaCmp : public Base
{
public:
    using Base::Base;

    HRESULT CmpConsultar(std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro,
        QString *Cae, QString *Vencimiento, VariantBool *Resultado) override
    {
        return this->guard([&] {
            this->need(Cae, Vencimiento, Resultado);
            Cae->clear();
            Vencimiento->clear();
            QString cae, venc;
            const bool ok = consultarCmp(Tipo_cbte, Punto_vta, cbt_nro, cae, venc);
            *Cae = cae;
            *Vencimiento = venc;
            *Resultado = platform::com::toVariantBool(ok);
        });
    }
    HRESULT SFCmpConsultar(std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro,
        VariantBool *Resultado) override
    {
        return this->guard([&] {
            this->need(Resultado);
            FSFCmpConsultarCAE.clear();
            FSFCmpConsultarVencimiento.clear();
            *Resultado = platform::com::toVariantBool(consultarCmp(
                Tipo_cbte, Punto_vta, cbt_nro, FSFCmpConsultarCAE, FSFCmpConsultarVencimiento));
        });
    }
    HRESULT get_SFCmpConsultarCAE(QString *Value) override
    {
        return this->getProperty(Value, FSFCmpConsultarCAE);
    }
    HRESULT get_SFCmpConsultarVencimiento(QString *Value) override
    {
        return this->getProperty(Value, FSFCmpConsultarVencimiento);
    }

protected:
    virtual bool consultarCmp(
        std::int32_t tipo, std::int32_t ptoVta, double nro, QString &cae, QString &vencimiento)
        = 0;

    QString FSFCmpConsultarCAE;
    QString FSFCmpConsultarVencimiento;
};

} // namespace tributel
