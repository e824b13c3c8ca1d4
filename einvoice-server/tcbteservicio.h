#pragma once

#include "einvoice-server/cbteservice.h"
#include "einvoice-server/tconsultacmp.h"
#include "einvoice-server/tservicio.h"

#include <memory>

namespace tributel {

// The behaviour that the export and fiscal-bond voucher classes share: one pending request
// sent by Autorizar, the answer and its stored copies, the last number, the voucher query and
// the last id. Each class adds its adding members and its own rules. Request holds the
// credentials (Auth) and the voucher (Cmp) that a writeCmp of its namespace writes.
template <typename I, typename Derived, typename Request>
class TCbteServicio : public TConsultaCmp<TServicio<I, Derived>>
{
protected:
    TCbteServicio(Servicio servicio, const cbte::Dialect &dialect, const QString &loginName,
        bool errOptionalOnAuthorize)
        : TConsultaCmp<TServicio<I, Derived>>(servicio, SoapVersion::Soap12, loginName)
        , m_dialect(dialect)
        , m_errOptional(errOptionalOnAuthorize)
        , m_service(this->FHTTPRIO, dialect)
    { }

    cbte::Auth auth() const { return cbte::Auth { this->FToken, this->FSign, this->cuit() }; }
    QString operation(const char *name) const
    {
        return QLatin1String(m_dialect.prefix) + QLatin1String(name);
    }
    // The answer's error element, which every query must carry.
    const cbte::ClsErr &err(const cbte::Opt<cbte::ClsErr> &e, const char *op) const
    {
        if (!e)
            throw TributelError(QStringLiteral("La respuesta de %1 no trae %2")
                                    .arg(operation(op), operation("Err")));
        return *e;
    }
    // The outcome rule of these services: true when the code is 0, else the error is kept.
    bool resultado(const cbte::ClsErr &e)
    {
        if (e.ErrCode == 0)
            return true;
        this->asignarError(e.ErrCode, e.ErrMsg.value_or(QString()));
        return false;
    }
    static QString v(const cbte::Opt<QString> &s) { return s.value_or(QString()); }

    // Sends the pending request (the Cmp that the function writes, with the credentials given).
    bool autorizar(const cbte::Auth &credentials, const std::function<void(soap::Writer &)> &cmp)
    {
        FRespuesta.reset();
        FRespuesta = std::make_unique<cbte::AuthorizeResponse>(
            authorisationCall([&] { return m_service.authorize(credentials, cmp); }));
        if (!FRespuesta->Err && !m_errOptional)
            err(FRespuesta->Err, "Authorize");
        const bool ok = !FRespuesta->Err || resultado(*FRespuesta->Err);
        if (ok) {
            const auto &r = FRespuesta->ResultAuth;
            FSFCAE = r ? v(r->Cae) : QString();
            FSFVencimiento = r ? v(r->Fch_venc_Cae) : QString();
            FSFResultado = r ? v(r->Resultado) : QString();
            FSFReproceso = r ? v(r->Reproceso) : QString();
        }
        return ok;
    }

    // A request begun with the credentials of this moment.
    std::unique_ptr<Request> nuevoRequest() const
    {
        auto r = std::make_unique<Request>();
        r->Auth = auth();
        return r;
    }
    // The pending voucher, begun when there is none.
    auto &CrearRequest()
    {
        if (!FRequest)
            FRequest = nuevoRequest();
        return FRequest->Cmp;
    }
    // Sends the pending voucher; without one, false with the calls that begin it named.
    HRESULT autorizarPendiente(VariantBool *Resultado, const char *llamar)
    {
        return this->guard([&] {
            this->need(Resultado);
            if (!FRequest)
                return this->sinComprobante(Resultado, llamar);
            *Resultado = platform::com::toVariantBool(
                autorizar(FRequest->Auth, [this](soap::Writer &w) { writeCmp(w, FRequest->Cmp); }));
        });
    }

public:
    HRESULT AutorizarRespuesta(QString *Cae, QString *Vencimiento, QString *Resultado,
        QString *Reproceso, VariantBool *Result) override
    {
        return this->guard([&] {
            this->need(Cae, Vencimiento, Resultado, Reproceso, Result);
            Cae->clear();
            Vencimiento->clear();
            Resultado->clear();
            Reproceso->clear();
            *Result = platform::com::VARIANT_FALSE;
            if (!FRespuesta || !FRespuesta->ResultAuth)
                return;
            const cbte::ClsResultAuth &r = *FRespuesta->ResultAuth;
            *Cae = v(r.Cae);
            *Vencimiento = v(r.Fch_venc_Cae);
            *Resultado = v(r.Resultado);
            *Reproceso = v(r.Reproceso);
            const bool sinError = FRespuesta->Err ? FRespuesta->Err->ErrCode == 0 : m_errOptional;
            *Result = platform::com::toVariantBool(sinError);
        });
    }

    HRESULT AutorizarRespuestaObs(QString *Value) override
    {
        return this->guard([&] {
            this->need(Value);
            *Value
                = FRespuesta && FRespuesta->ResultAuth ? v(FRespuesta->ResultAuth->Obs) : QString();
        });
    }

    HRESULT RecuperaLastCMP(std::int32_t PtoVta, std::int32_t TipoComp, double *Cbte_nro,
        QString *Cbte_fecha, VariantBool *Resultado) override
    {
        return this->guard([&] {
            this->need(Cbte_nro, Cbte_fecha, Resultado);
            Cbte_fecha->clear();
            double nro = *Cbte_nro;
            QString fecha;
            const bool ok = recuperaLastCMP(PtoVta, TipoComp, nro, &fecha);
            *Cbte_nro = nro;
            *Cbte_fecha = fecha;
            *Resultado = platform::com::toVariantBool(ok);
        });
    }
    HRESULT get_SFLastCMP(double *Value) override { return this->getProperty(Value, FSFLastCMP); }
    HRESULT get_SFCAE(QString *Value) override { return this->getProperty(Value, FSFCAE); }
    HRESULT get_SFVencimiento(QString *Value) override
    {
        return this->getProperty(Value, FSFVencimiento);
    }
    HRESULT get_SFResultado(QString *Value) override
    {
        return this->getProperty(Value, FSFResultado);
    }
    HRESULT get_SFReproceso(QString *Value) override
    {
        return this->getProperty(Value, FSFReproceso);
    }
    HRESULT get_SFLastId(double *Value) override { return this->getProperty(Value, FSFLastId); }

protected:
    // Number and date of the last authorised voucher; the outputs stay on false.
    bool recuperaLastCMP(std::int32_t ptoVta, std::int32_t tipo, double &nro, QString *fecha)
    {
        const auto a = m_service.getLastCmp(auth(), soap::low16(ptoVta), soap::low16(tipo));
        if (!resultado(err(a.Err, "GetLast_CMP")))
            return false;
        if (!a.Result)
            throw TributelError(QStringLiteral("La respuesta de %1 no trae %2")
                                    .arg(operation("GetLast_CMP"), operation("Result_LastCMP")));
        nro = double(a.Result->Cbte_nro);
        if (fecha)
            *fecha = v(a.Result->Cbte_fecha);
        return true;
    }

    bool consultarCmp(std::int32_t tipo, std::int32_t ptoVta, double nro, QString &cae,
        QString &vencimiento) override
    {
        cae.clear();
        vencimiento.clear();
        // A voucher the service does not have is an error like any other, never a success.
        const auto a = m_service.getCmp(auth(), tipo, ptoVta, soap::truncar(nro));
        if (!resultado(err(a.Err, "GetCMP")))
            return false;
        if (a.ResultGet) {
            cae = v(a.ResultGet->Cae);
            vencimiento = v(a.ResultGet->Fch_venc_Cae);
        }
        return true;
    }

    bool ultimoId(double &id)
    {
        const auto a = m_service.getLastId(auth());
        if (!resultado(err(a.Err, "GetLast_ID")))
            return false;
        if (!a.Id)
            throw TributelError(QStringLiteral("La respuesta de %1 no trae %2")
                                    .arg(operation("GetLast_ID"), operation("ResultGet")));
        id = double(*a.Id);
        return true;
    }

    HRESULT ultimoIdMember(double *Id, VariantBool *Res)
    {
        return this->guard([&] {
            this->need(Id, Res);
            double id = *Id; // left as the caller had it on false
            const bool ok = ultimoId(id);
            *Id = id;
            *Res = platform::com::toVariantBool(ok);
        });
    }

    // Runs a query member that hands only its boolean back.
    template <typename F> HRESULT consulta(VariantBool *Resultado, F &&body)
    {
        return this->guard([&] {
            this->need(Resultado);
            *Resultado = platform::com::toVariantBool(body());
        });
    }

    std::unique_ptr<Request> FRequest;
    std::unique_ptr<cbte::AuthorizeResponse> FRespuesta;
    QString FSFCAE;
    QString FSFVencimiento;
    QString FSFResultado;
    QString FSFReproceso;
    double FSFLastCMP = 0;
    double FSFLastId = 0;

private:
    const cbte::Dialect &m_dialect;
    bool m_errOptional;
    cbte::Service m_service;
};

} // namespace tributel
