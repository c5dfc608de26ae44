// What the invoice printer shows beyond the rows the generator draws: the
// clients' e-mails, the services' units, the offices' NFS-e settings and the
// verification and coded fields of the electronic invoices. Worked out from
// the rows already written, without drawing from the random stream, so the
// rest of the demo stays as it is.
#include "Generator.h"

#include <soci/soci.h>

namespace nrw::demo {

void FillInvoicePrintData(soci::session &session) {
  // Two clients in three keep an e-mail for their invoices.
  session << "update CLIENTE set EMAILCLIENTE = 'financeiro.' || CODIGOCLIENTE || '@clientes.com.br' "
             "where mod(CODIGOCLIENTE, 3) <> 0";
  session << "update SERVICOESCRIT set UNIDSERVICOESCRIT = case when CODIGOSERVICOESCRIT in (1, 2, 3) then 'MÊS' "
             "when CODIGOSERVICOESCRIT = 6 then 'H' else 'UN' end where TIPOSERVICO > 0";
  // The third office has not configured its NFS-e.
  session << "update CFGESCRITORIO set NATUREZAOPERACAO = 1, REGIMEESPECIALTRIBUTACAO = case CODIGOESCRIT "
             "when 1 then 3 else 6 end, SITUACAOTRIBUTARIAIPM = 'T' where CODIGOESCRIT in (1, 2)";
  // Electronic invoices: a verification code from the key, taxed in the town
  // (ISS withheld by the client where it was), under the office's regime.
  session << "update SERVICONOTACOMPLEM SNC set NFSECODIGOVERIF = 'V' || SNC.CODIGOESCRIT || '-' || "
             "lpad(cast(mod(SNC.NUMERONS * 7919 + SNC.CODIGOESCRIT * 104729, 99991) as varchar(5)), 5, '0'), "
             "NATUREZAOPERACAOCOMPLEM = 1, "
             "REGIMEESPECIALTRIBCOMPLEM = (select CFG.REGIMEESPECIALTRIBUTACAO from CFGESCRITORIO CFG "
             "where CFG.CODIGOESCRIT = SNC.CODIGOESCRIT), "
             "SITUACAOTRIBIPMCOMPLEM = (select case when SN.VALORISSRETIDO > 0 then 'R' else 'T' end "
             "from SERVICONOTA SN where SN.CODIGOESCRIT = SNC.CODIGOESCRIT and SN.SERIENS = SNC.SERIENS "
             "and SN.NUMERONS = SNC.NUMERONS), "
             "CODIGOTRIBMUNICCOMPLEM = '17.19' "
             "where SNC.NFSENUMERO is not null";
  session.commit();
}

} // namespace nrw::demo
