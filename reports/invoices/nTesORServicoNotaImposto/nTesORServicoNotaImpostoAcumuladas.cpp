// The earlier invoices whose tax bases an invoice accumulated, printed under
// its line: one line per accumulated invoice, its IRRF row and its PIS,
// COFINS and CSLL row merged. Their amounts are their own stored bases and
// values, taken as they are: from the selection in memory, or read one by one
// when the selection lacks them (cancelled, another period or client).
#include <array>

#include "app/Conexao.h"
#include "data/SqlLiterals.h"
#include "engine/Report.h"
#include "nTesORServicoNotaImposto.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kMascara = "#,##0.00";

// Columns of the accumulated bases' statement.
enum { cdEscrit = 0, cdSerie, cdNumero, cdSerieDet, cdNumeroDet, cdTipoImposto };
constexpr int kTipoIRRF = 3;

// The detail variables after pNFDet, in the order of the amounts, and their titles.
const char *const kVariaveis[] = {"pBIrrfDet",   "pVIrrfDet",   "pBPisDet",  "pVPisDet",
                                  "pBCofinsDet", "pVCofinsDet", "pBCsllDet", "pVCsllDet"};
const char *const kTitulos[] = {"Base IRRF",   "Vlr. IRRF",   "Base PIS",  "Vlr. PIS",
                                "Base Cofins", "Vlr. Cofins", "Base CSLL", "Vlr. CSLL"};

// IRRF base and value, then PIS, COFINS and CSLL bases and values.
using TnValores = std::array<double, 8>;

bool MesmaNota(const TnClientDataSet &det, int escrit, const std::string &serie, int numero) {
  return det.Fields(cdEscrit)->AsInteger() == escrit && det.Fields(cdSerie)->AsString() == serie &&
         det.Fields(cdNumero)->AsInteger() == numero;
}

// The stored amounts of one invoice outside the selection; none when it does
// not exist.
void LerNotaFora(int escrit, const std::string &serie, int numero, bool irrf, TnValores &v) {
  const std::string sql =
      Format("SELECT BASEIRRF ,VALORIRRF ,BASEPIS ,VALORPIS ,BASECOFINS ,VALORCOFINS ,BASECSLL ,VALORCSLL "
             "from SERVICONOTA where %s ",
             {"CODIGOESCRIT = " + ValorParaSQL(Variant(escrit)) + " and " +
              "SERIENS = " + ValorParaSQL(Variant(serie)) + " and " + "NUMERONS = " + ValorParaSQL(Variant(numero))});
  const std::unique_ptr<TnClientDataSet> nota = nDMConexao()->ExecuteQuery(sql);
  if (nota->IsEmpty())
    return;
  if (irrf) {
    v[0] = nota->Fields(0)->AsFloat();
    v[1] = nota->Fields(1)->AsFloat();
  } else {
    for (int i = 2; i < 8; ++i)
      v[i] = nota->Fields(i)->AsFloat();
  }
}

} // namespace

void TnTesORServicoNotaImposto::ImprimirNotasAcumuladas() {
  const int escrit = Int(ixCODIGOESCRIT);
  const std::string serie = Texto(ixSERIENS);
  const int numero = Int(ixNUMERONS);
  TnClientDataSet &det = *CmdSNBaseImp;
  if (!det.FindKey({escrit, serie, numero}))
    return;

  RepParam("pNFDet", "NFs Acum.");
  for (size_t i = 0; i < std::size(kVariaveis); ++i)
    RepParam(kVariaveis[i], kTitulos[i]);
  RepPrintSection(18);

  if (!cdsClone) {
    // A second cursor over the selection, so the main walk keeps its place.
    cdsClone = std::make_unique<TnClientDataSet>();
    cdsClone->CloneCursor(cdsPrincipal.get(), false, false);
    cdsClone->SetIndexFieldNames("CODIGOESCRIT;SERIENS;NUMERONS");
  }

  TnValores v{};
  bool novaLinha = true;
  while (!det.Eof() && MesmaNota(det, escrit, serie, numero)) {
    if (novaLinha)
      v.fill(0);
    const std::string serieDet = det.Fields(cdSerieDet)->AsString();
    const int numeroDet = det.Fields(cdNumeroDet)->AsInteger();
    const bool irrf = det.Fields(cdTipoImposto)->AsInteger() == kTipoIRRF;
    if (cdsClone->FindKey({escrit, serieDet, numeroDet})) {
      const TnClientDataSet &nota = *cdsClone;
      if (irrf) {
        v[0] = nota.Fields(ixBASEIRRF)->AsFloat();
        v[1] = nota.Fields(ixVALORIRRF)->AsFloat();
      } else {
        const int colunas[] = {ixBASEPIS, ixVALORPIS, ixBASECofins, ixVALORCOFINS, ixBASECSLL, ixVALORCSLL};
        for (int i = 0; i < 6; ++i)
          v[2 + i] = nota.Fields(colunas[i])->AsFloat();
      }
    } else {
      LerNotaFora(escrit, serieDet, numeroDet, irrf, v);
    }

    det.Next();
    // The IRRF row and the PIS, COFINS and CSLL row of one invoice make one line.
    novaLinha = det.Eof() || !MesmaNota(det, escrit, serie, numero) || det.Fields(cdSerieDet)->AsString() != serieDet ||
                det.Fields(cdNumeroDet)->AsInteger() != numeroDet;
    if (novaLinha) {
      RepParam("pNFDet", serieDet + " " + IntToStr(numeroDet));
      for (size_t i = 0; i < std::size(kVariaveis); ++i)
        RepParam(kVariaveis[i], FormatFloat(kMascara, v[i]));
      RepPrintSection(18);
    }
  }
  RepPrintSection(19);
}

} // namespace nrw
