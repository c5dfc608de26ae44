#include "suite/ConfiguradorCamposNFSe.h"

#include "data/ClientDataSet.h"
#include "data/FieldDefinicao.h"
#include "rtl/Exceptions.h"

namespace nrw {

TnConfiguradorCamposNFSe::TnConfiguradorCamposNFSe(TnClientDataSet *dataSet, int) : dataSet_(dataSet) {
  if (!dataSet_)
    throw EDatabaseError("TnConfiguradorCamposNFSe: nenhum conjunto de dados");
}

TnConfiguradorCamposNFSe::~TnConfiguradorCamposNFSe() = default;

const std::string &TnConfiguradorCamposNFSe::ListaNaturezaOperacao() {
  static const std::string lista = "Tributação no município=1\r\n"
                                   "Tributação fora do município=2\r\n"
                                   "Isenção=3\r\n"
                                   "Imune=4\r\n"
                                   "Exigibilidade suspensa por decisão judicial=5\r\n"
                                   "Exigibilidade suspensa por procedimento administrativo=6";
  return lista;
}

const std::string &TnConfiguradorCamposNFSe::ListaRegimeEspecialTributacao() {
  static const std::string lista = "Microempresa municipal=1\r\n"
                                   "Estimativa=2\r\n"
                                   "Sociedade de profissionais=3\r\n"
                                   "Cooperativa=4\r\n"
                                   "Microempreendedor individual (MEI)=5\r\n"
                                   "Microempresa ou empresa de pequeno porte (ME EPP)=6";
  return lista;
}

const std::string &TnConfiguradorCamposNFSe::ListaSituacaoTributariaIPM() {
  static const std::string lista = "Tributada integralmente=T\r\n"
                                   "Tributada com ISS retido=R\r\n"
                                   "Isenta=I\r\n"
                                   "Imune=M\r\n"
                                   "Não tributada=N";
  return lista;
}

void TnConfiguradorCamposNFSe::Configurar(const std::string &campo, const std::string &lista) {
  TField *field = dataSet_->FieldByName(campo);
  TnFieldDefinicao *definicao = field->GetDefinicao();
  if (!definicao)
    throw EDatabaseError("O campo " + campo + " não tem definição para a sua lista de valores");
  definicao->SetNomesValores(lista);
}

void TnConfiguradorCamposNFSe::ConfigurarCampoNaturezaOperacao() {
  Configurar("NATUREZAOPERACAO", ListaNaturezaOperacao());
}

void TnConfiguradorCamposNFSe::ConfigurarCampoSituacaoTributaria() {
  Configurar("SITUACAOTRIBUTARIAIPM", ListaSituacaoTributariaIPM());
}

void TnConfiguradorCamposNFSe::ConfigurarCampoRegimeEspecialtributacao() {
  Configurar("REGIMEESPECIALTRIBUTACAO", ListaRegimeEspecialTributacao());
}

} // namespace nrw
