#include "suite/RetidoRecebimentos.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "app/Queries.h"
#include "data/Field.h"
#include "data/Inclusion.h"
#include "rtl/SysUtils.h"
#include "suite/Rateio.h"

namespace nrw {

namespace {

// Each settlement's withheld total of a document, with each receipt it lists
// for that document beside it (the totals are summed before the join, so a
// settlement listing two receipts does not count its movements twice); the
// document as the receipt writes it, which the reports look it up by. The
// settlements read are those listing a receipt of the period.
const char *const kCorpo =
    "select M.CODIGOESCRIT, M.CODIGOACERTO, RE.NUMERODCTOCR, M.VALORRETIDO, RE.SEQCR, RE.VALORRCTOCR "
    "from (select CA.CODIGOESCRIT, CA.CODIGOACERTO, CA.CODIGORECEBERCAB NUMERODCTOCR, "
    "sum(CA.VALORCAIXA) VALORRETIDO "
    "from ZOLACERTOCX CA "
    "where CA.TIPOMOVCAIXA = :pTIPOMOVCAIXA and CA.ORIGEMCAIXA = :pORIGEMCAIXA "
    "and exists (select 1 from CONTARECEBER CR where CR.CODIGOESCRIT = CA.CODIGOESCRIT "
    "and CR.NUMERODCTOCR = CA.CODIGORECEBERCAB) "
    "and exists (select 1 from ZOLACERTO CE where CE.CODIGOESCRIT = CA.CODIGOESCRIT "
    "and CE.CODIGOACERTO = CA.CODIGOACERTO) "
    "and exists (select 1 from ZOLACERTOCXTESCR X join CONTARECEBIDA Y on Y.CODIGOESCRIT = X.CODIGOESCRIT "
    "and Y.NUMERODCTOCR = X.NUMERODCTOCR and Y.SEQCR = X.SEQCR where X.CODIGOESCRIT = CA.CODIGOESCRIT "
    "and X.CODIGOACERTO = CA.CODIGOACERTO and X.NUMERODCTOCR = CA.CODIGORECEBERCAB "
    "and Y.DATARCTOCR between :pDataInicial and :pDataFinal)";

const char *const kFim = "group by CA.CODIGOESCRIT, CA.CODIGOACERTO, CA.CODIGORECEBERCAB) M "
                         "join ZOLACERTOCXTESCR AR on AR.CODIGOESCRIT = M.CODIGOESCRIT "
                         "and AR.CODIGOACERTO = M.CODIGOACERTO and AR.NUMERODCTOCR = M.NUMERODCTOCR "
                         "join CONTARECEBIDA RE on RE.CODIGOESCRIT = AR.CODIGOESCRIT "
                         "and RE.NUMERODCTOCR = AR.NUMERODCTOCR and RE.SEQCR = AR.SEQCR";

// A settlement's withheld total of one document and the receipts it lists,
// by sequence, with what each received.
struct Acerto {
  double retido = 0;
  std::map<int32_t, double> recebido;
};
using ChaveAcerto = std::tuple<int32_t, int32_t, std::string>;      // office, settlement, document
using ChaveRecebimento = std::tuple<int32_t, std::string, int32_t>; // office, document, sequence

} // namespace

std::unique_ptr<TnClientDataSet> RetidoDosRecebimentos(const std::string &escritorios, TDateTime inicio,
                                                       TDateTime fim) {
  const std::string sql =
      std::string(kCorpo) + FilterInterval("CA.CODIGOESCRIT", escritorios, tiCodigo, true, 3) + " " + kFim;
  std::unique_ptr<TnClientDataSet> linhas =
      ExecutarSQL(sql, Variant::Array({Variant(1), Variant(1), Variant::FromDate(inicio), Variant::FromDate(fim)}));

  std::map<ChaveAcerto, Acerto> porAcerto;
  TField *escrit = linhas->Fields(0), *codigo = linhas->Fields(1), *documento = linhas->Fields(2),
         *retido = linhas->Fields(3), *seq = linhas->Fields(4), *recebido = linhas->Fields(5);
  for (linhas->First(); !linhas->Eof(); linhas->Next()) {
    Acerto &a = porAcerto[{escrit->AsInteger(), codigo->AsInteger(), documento->AsString()}];
    a.retido = retido->AsFloat();
    a.recebido.try_emplace(seq->AsInteger(), recebido->AsFloat());
  }
  DestruirSQL(linhas);

  std::map<ChaveRecebimento, double> porRecebimento;
  std::vector<double> pesos;
  for (const auto &[chave, a] : porAcerto) {
    pesos.clear();
    for (const auto &r : a.recebido)
      pesos.push_back(r.second);
    const std::vector<double> partes = Repartir(a.retido, pesos);
    size_t i = 0;
    for (const auto &r : a.recebido)
      porRecebimento[{std::get<0>(chave), std::get<2>(chave), r.first}] += partes[i++];
  }

  auto ds = std::make_unique<TnClientDataSet>();
  TFieldDefs &defs = ds->FieldDefs();
  defs.Add("CODIGOESCRIT", ftInteger, 0, false);
  defs.Add("NUMERODCTOCR", ftString, 20, false);
  defs.Add("SEQCR", ftInteger, 0, false);
  defs.Add("VALORRETIDO", ftFloat, 0, false);
  ds->CreateDataSet();
  TField *cEscrit = ds->Fields(0), *cDocumento = ds->Fields(1), *cSeq = ds->Fields(2), *cRetido = ds->Fields(3);
  for (const auto &[chave, valor] : porRecebimento) {
    ds->Append();
    cEscrit->SetAsInteger(std::get<0>(chave));
    cDocumento->SetAsString(std::get<1>(chave));
    cSeq->SetAsInteger(std::get<2>(chave));
    cRetido->SetAsFloat(RoundValor(valor));
    ds->Post();
  }
  ds->SetIndexFieldNames("CODIGOESCRIT;NUMERODCTOCR;SEQCR");
  return ds;
}

} // namespace nrw
