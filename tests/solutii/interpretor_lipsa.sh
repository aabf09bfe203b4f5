#!/nu/exista/interpretor
