/*
 * Names a title that is left out by its office, document and client, and hands the text to
 * AvisarOuParar.
 */
#include "providers/TituloDeixadoFora.h"

#include "providers/RelatorioProcesso.h"
#include "rtl/StrUtils.h"

namespace nrw {

void DeixarTituloFora(const TnpqPowerParam &params, const std::string &fato, const TnTituloCobranca &titulo,
                      const std::string &consequencia) {
  std::string cliente = Trim(titulo.cliente);
  // Client "1002" with name "Nome" gives "1002 - Nome"; a blank name leaves "1002".
  if (!Trim(titulo.nomeCliente).empty())
    cliente += " - " + Trim(titulo.nomeCliente);
  AvisarOuParar(params,
                fato + " (escritório " + Trim(titulo.escritorio) + ", documento " + Trim(titulo.documento) +
                    ", cliente " + cliente + ")",
                consequencia);
}

} // namespace nrw
