({
 "status": 0,
 "message": "ok",
 "total": 12,
 "results": [
  {
   "name": "渠湖国际大酒店",
   "uid": "6001",
   "address": "岚渠市湖滨区湖滨路18号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010001",
   "hotline": "0571-86010001",
   "location": {
    "lat": 30.25721,
    "lng": 120.15603
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6001_1.jpg",
     "desc": "酒店外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6001_2.jpg",
     "desc": "湖景大床房"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6001_3.jpg",
     "desc": "酒店大堂"
    }
   ]
  },
  {
   "name": "岚山温泉度假酒店",
   "uid": "6002",
   "address": "岚渠市岚山区岚山路268号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010002",
   "hotline": "0571-86010002",
   "location": {
    "lat": 30.24502,
    "lng": 120.10002
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6002_1.jpg",
     "desc": "山间别墅"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6002_2.jpg",
     "desc": "别墅卧室"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6002_3.jpg",
     "desc": "温泉会所"
    }
   ]
  },
  {
   "name": "湖滨雅舍精品酒店",
   "uid": "6003",
   "address": "岚渠市湖滨区柳浪巷9号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010003",
   "hotline": "0571-86010003",
   "location": {
    "lat": 30.24903,
    "lng": 120.15301
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6003_1.jpg",
     "desc": "老洋房庭院"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6003_2.jpg",
     "desc": "雅致客房"
    }
   ]
  },
  {
   "name": "渠江饭店",
   "uid": "6004",
   "address": "岚渠市渠江区沿江路66号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010004",
   "hotline": "0571-86010004",
   "location": {
    "lat": 30.21203,
    "lng": 120.17002
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6004_1.jpg",
     "desc": "饭店外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6004_2.jpg",
     "desc": "江景双床房"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6004_3.jpg",
     "desc": "大堂"
    }
   ]
  },
  {
   "name": "东城商务酒店",
   "uid": "6005",
   "address": "岚渠市东城区新华路210号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010005",
   "hotline": "0571-86010005",
   "location": {
    "lat": 30.26402,
    "lng": 120.19203
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6005_1.jpg",
     "desc": "酒店外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6005_2.jpg",
     "desc": "商务大床房"
    }
   ]
  },
  {
   "name": "新港湾酒店",
   "uid": "6006",
   "address": "岚渠市新港区港湾大道55号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010006",
   "hotline": "0571-86010006",
   "location": {
    "lat": 30.29303,
    "lng": 120.16602
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6006_1.jpg",
     "desc": "酒店外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6006_2.jpg",
     "desc": "标准双床房"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6006_3.jpg",
     "desc": "大堂"
    }
   ]
  },
  {
   "name": "青石巷客栈",
   "uid": "6007",
   "address": "岚渠市东城区青石巷47号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010007",
   "hotline": "0571-86010007",
   "location": {
    "lat": 30.25283,
    "lng": 120.17503
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6007_1.jpg",
     "desc": "老宅天井"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6007_2.jpg",
     "desc": "木楼客房"
    }
   ]
  },
  {
   "name": "望渠楼宾馆",
   "uid": "6008",
   "address": "岚渠市湖滨区南山路28号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010008",
   "hotline": "0571-86010008",
   "location": {
    "lat": 30.23653,
    "lng": 120.15001
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6008_1.jpg",
     "desc": "宾馆庭院"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6008_2.jpg",
     "desc": "园景客房"
    }
   ]
  },
  {
   "name": "岚渠大厦酒店",
   "uid": "6009",
   "address": "岚渠市东城区庆春路99号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010009",
   "hotline": "0571-86010009",
   "location": {
    "lat": 30.25803,
    "lng": 120.18502
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6009_1.jpg",
     "desc": "大厦外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6009_2.jpg",
     "desc": "酒店大堂"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6009_3.jpg",
     "desc": "高层景观房"
    }
   ]
  },
  {
   "name": "岚坞茶香客栈",
   "uid": "6010",
   "address": "岚渠市云溪区岚坞村82号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010010",
   "hotline": "0571-86010010",
   "location": {
    "lat": 30.21503,
    "lng": 120.11253
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6010_1.jpg",
     "desc": "茶山客栈"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6010_2.jpg",
     "desc": "门前茶园"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6010_3.jpg",
     "desc": "山景客房"
    }
   ]
  },
  {
   "name": "翠屿湖景酒店",
   "uid": "6011",
   "address": "岚渠市湖滨区南山路88号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010011",
   "hotline": "0571-86010011",
   "location": {
    "lat": 30.24103,
    "lng": 120.15502
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6011_1.jpg",
     "desc": "湖畔泳池"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6011_2.jpg",
     "desc": "湖景阳台房"
    }
   ]
  },
  {
   "name": "站前快捷酒店",
   "uid": "6012",
   "address": "岚渠市新港区站前路6号",
   "category": 6,
   "tag": "酒店",
   "phone": "0571-86010012",
   "hotline": "0571-86010012",
   "location": {
    "lat": 30.28853,
    "lng": 120.17452
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6012_1.jpg",
     "desc": "酒店外观"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/zs/6012_2.jpg",
     "desc": "标准客房"
    }
   ]
  }
 ]
})